// Virlo's entry: the Qt application, the one App, the main window, start-up, the event loop.

#include <QApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include "app/app.h"
#include "ui/startup.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/qttoolkit.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Virlo");

    // Qt's own dialogs (the file dialogs) in Norwegian: Bokmål where installed, else Nynorsk.
    QTranslator qtTranslator;
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qtTranslator.load("qtbase_nb", translations) ||
        qtTranslator.load("qtbase_nn", translations))
        QApplication::installTranslator(&qtTranslator);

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
    return QApplication::exec();
}
