// Virlo's entry: the Qt application, the one App, the main window, start-up, the event loop.

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <cstdlib>

#include "app/app.h"
#include "files/projectcommands.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/qttoolkit.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"
#include "ui/translations.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Virlo");
    QApplication::setWindowIcon(QIcon::fromTheme("virlo")); // installed with the program

    virlo::installQtTranslations();

    virlo::QtTextMetrics metrics;
    virlo::QtToolkit toolkit;
    virlo::App app(toolkit, metrics);
    virlo::MainWindow window(app, toolkit);
    virlo::connectCommands(window, app);
    window.show();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    virlo::StartupEnvironment environment;
    environment.programPath = QApplication::applicationFilePath().toStdString();
    environment.commandLine = arguments.join(' ').toStdString();
    virlo::startUp(app, environment);
    if (toolkit.endRequested())
        return 0;
    // For the crash tests only: opens a plan as the file menu would and marks it changed, so a
    // program killed from outside has unsaved work although no one is at its keyboard.
    if (const char* plan = std::getenv("VIRLO_TEST_OPEN_CHANGED"))
        if (virlo::openProjectFile(app, plan))
            app.state.markModified();
    return QApplication::exec();
}
