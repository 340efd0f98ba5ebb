// virlo-export's entry: a Qt Gui application without a display, the options, the exports.

#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli/exporter.h"
#include "cli/exportoptions.h"
#include "cli/headlesstoolkit.h"
#include "cli/outputclash.h"
#include "cli/screenless.h"

// Parses the arguments, answers help and version itself, and otherwise passes the options to
// runExport, whose result is the exit status. A refused command line or an output clash gives 2.
int main(int argc, char** argv) {
    virlo::startWithoutScreen();
    QGuiApplication application(argc, argv);

    const std::vector<std::string> args = virlo::argumentsOf(argc, argv);
    std::string reason;
    std::optional<virlo::ExportOptions> options = virlo::parseExportOptions(args, &reason);
    if (!options) {
        virlo::printError(reason);
        return 2;
    }
    if (options->help) {
        std::cout << virlo::exportUsage();
        return 0;
    }
    if (options->version) {
        std::cout << "virlo-export 0.1\n";
        return 0;
    }
    // Has to come before runExport: once writing starts, an output that is also the project file
    // could replace the plan, or a later output an earlier one.
    if (const std::optional<std::string> clash = virlo::outputClash(*options)) {
        virlo::printError(*clash);
        return 2;
    }
    return virlo::runExport(*options, QGuiApplication::applicationFilePath().toStdString());
}
