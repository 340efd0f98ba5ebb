// The real program for GUI tests: Qt toolkit and metrics, the App, the main window with its
// commands connected, start-up run with the program in a fresh temporary folder. Header-only
// so that only the test executables that link virlo_qt pull it in.
#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/app.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qtwidgets/boardwidget.h"
#include "platform/qtwidgets/qttoolkit.h"
#include "startup/startup.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo::test {

// Lets the event loop come to where it would wait for input, as the program does between two
// user actions: the edit items' availability is looked at there. False if it never got there.
inline bool untilIdle() {
    QEventLoop loop;
    bool idle = false;
    const QMetaObject::Connection waiting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            idle = true;
            loop.quit();
        });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(waiting);
    return idle;
}

struct GuiApp {
    explicit GuiApp(const std::string& commandLine = "") {
        app = std::make_unique<App>(toolkit, metrics);
        window = std::make_unique<MainWindow>(*app, toolkit);
        {
            // The program's list of recent plans is in a state folder of its own, stateHome():
            // the state folder is read as the commands are connected. Whatever else a test
            // keeps in the state folder (recovery copies) stays where it was.
            const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
            const QByteArray testsStateHome = qgetenv("XDG_STATE_HOME");
            qputenv("XDG_STATE_HOME", stateHome().toLocal8Bit());
            connectCommands(*window, *app);
            if (wasSet)
                qputenv("XDG_STATE_HOME", testsStateHome);
            else
                qunsetenv("XDG_STATE_HOME");
        }
        window->show();
        StartupEnvironment env;
        env.programPath = dir.path().toStdString() + "/virlo";
        env.commandLine = commandLine;
        startUp(*app, env);
        QApplication::processEvents();
    }
    ~GuiApp() {
        // Windows opened from the main window live on their own; close them with it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible())
                w->close();
        window->setClosingQuestion({});
        window.reset();
    }

    QString stateHome() const { return dir.filePath("state"); }

    QTemporaryDir dir;
    QtTextMetrics metrics;
    QtToolkit toolkit;
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> window;
};

// Clicks the button with the given text in the next message box that opens, once it is shown.
inline void answerNextMessageBox(const QString& buttonText, QString* seenText = nullptr,
                                 QString* seenTitle = nullptr) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextMessageBox(buttonText, seenText, seenTitle);
            return;
        }
        if (seenText)
            *seenText = box->text();
        if (seenTitle)
            *seenTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == buttonText) {
                b->click();
                return;
            }
    });
}

} // namespace virlo::test
