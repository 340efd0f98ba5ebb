#include "cli/screenless.h"

#include <QByteArray>
#include <QString>
#include <iostream>

namespace virlo {
namespace {

// A painter that could not begin on a picture too big to draw says so for every stroke; a
// fatal message is still printed, as the program ends with it.
void keepOnlyFatalQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg)
        std::cerr << text.toLocal8Bit().constData() << '\n';
}

} // namespace

void startWithoutScreen() {
    qInstallMessageHandler(keepOnlyFatalQtMessages);
    // Fonts, measuring and painting need a Gui application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::vector<std::string> argumentsOf(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

} // namespace virlo
