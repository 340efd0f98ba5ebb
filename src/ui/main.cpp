// Virlo's entry: the Qt application, the one App, the main window, start-up, the event loop.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/app.h"
#include "files/projectcommands.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qtwidgets/qttoolkit.h"
#include "startup/startup.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/translations.h"

namespace {

// The running program file as the system names it, bytes and all.
std::string programPath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return QFile::encodeName(QApplication::applicationFilePath()).toStdString();
    return path.native();
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Virlo");
    QApplication::setWindowIcon(QIcon::fromTheme("virlo")); // installed with the program

    virlo::speakNorwegian();

    virlo::QtTextMetrics metrics;
    virlo::QtToolkit toolkit;
    virlo::App app(toolkit, metrics);
    virlo::MainWindow window(app, toolkit);
    virlo::connectCommands(window, app);
    window.show();

    // argv holds what Qt left of the arguments, as bytes: a plan's name need not be UTF-8.
    virlo::startUp(app, virlo::startupEnvironment(programPath(), argc, argv));
    if (toolkit.endRequested())
        return 0;
    // For the crash tests only: opens a plan as the file menu would and marks it changed, so a
    // program killed from outside has unsaved work although no one is at its keyboard.
    if (const char* plan = std::getenv("VIRLO_TEST_OPEN_CHANGED"))
        if (virlo::openProjectFile(app, plan))
            app.state.markModified();
    return QApplication::exec();
}
