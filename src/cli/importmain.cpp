// virlo-import's entry: a plan made from a folder of code, without a display.

#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli/headlesstoolkit.h"
#include "cli/importer.h"
#include "cli/importoptions.h"
#include "cli/screenless.h"

// Turns the arguments into ImportOptions and hands them to runImport, whose 0 or 1 becomes the
// exit status; a command line that can't be used ends with 2 before any code is read.
// startWithoutScreen comes first because Qt settles its platform when the QGuiApplication is
// constructed.
int main(int argc, char** argv) {
    virlo::startWithoutScreen();
    QGuiApplication application(argc, argv);
    // Set before parsing, since printError puts this name in front of every reason.
    QCoreApplication::setApplicationName("virlo-import");

    const std::vector<std::string> args = virlo::argumentsOf(argc, argv);
    std::string reason;
    const std::optional<virlo::ImportOptions> options = virlo::parseImportOptions(args, &reason);
    if (!options) {
        virlo::printError(reason);
        return 2;
    }
    if (options->help) {
        std::cout << virlo::importUsage();
        return 0;
    }
    if (options->version) {
        std::cout << "virlo-import 0.1\n";
        return 0;
    }
    return virlo::runImport(*options, QGuiApplication::applicationFilePath().toStdString());
}
