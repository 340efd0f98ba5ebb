// virlo-export's entry: a Qt Gui application without a display, the options, the exports.

#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli/exporter.h"
#include "cli/exportoptions.h"
#include "cli/headlesstoolkit.h"
#include "cli/outputclash.h"

namespace {

// Qt's own warnings (a painter that could not begin on a picture too big to draw says so for
// every stroke) are not for the user: the exporter says what went wrong in its own words.
// A fatal one is still printed, as the program ends with it.
void keepOnlyFatalQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg)
        std::cerr << text.toLocal8Bit().constData() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(keepOnlyFatalQtMessages);
    // Fonts and painting need a Gui application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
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
    if (const std::optional<std::string> clash = virlo::outputClash(*options)) {
        virlo::printError(*clash);
        return 2;
    }
    return virlo::runExport(*options, QGuiApplication::applicationFilePath().toStdString());
}
