// virlo-import's entry: a plan made from a folder of code, without a display.

#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli/headlesstoolkit.h"
#include "cli/importer.h"
#include "cli/importoptions.h"

namespace {

// Qt's own warnings are not for the user, who is told what went wrong in the importer's words;
// a fatal one is printed, as the program ends with it.
void printOnlyFatalQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg)
        std::cerr << text.toLocal8Bit().constData() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(printOnlyFatalQtMessages);
    // The cells are measured in the board's font, which needs a Gui application, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName("virlo-import");

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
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
