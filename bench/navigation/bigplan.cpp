/*
 * Keeps one started program with its window for each plan size, made the first time that size is
 * asked for and shared by every later caller. Making one writes a generated plan to the temporary
 * folder, starts the program on a state folder of its own and opens the plan as a file. Because
 * the window is shared, what one benchmark changes is still there for the next.
 */
#include "bigplan.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <filesystem>
#include <map>
#include <memory>

#include "files/projectcommands.h"
#include "files/projectfile.h"
#include "plangen.h"
#include "startup/startup.h"
#include "support/scriptedtoolkit.h"
#include "ui/commands.h"

namespace virlo::bench {
namespace {

// A throwaway App generates and saves the plan, so the program being measured only ever opens it.
// The name depends on the size alone.
std::string writtenPlan(int methods) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("virlo-navigation-" + std::to_string(methods) + ".vlp"))
                                 .string();
    QtTextMetrics metrics;
    test::ScriptedToolkit toolkit;
    App app{toolkit, metrics};
    generatePlan(app, methods);
    const std::filesystem::path file(path);
    writeProjectFile(app, file.filename().string(), file.parent_path().string() + "/");
    return path;
}

std::map<int, std::unique_ptr<BigPlanWindow>>& made() {
    static std::map<int, std::unique_ptr<BigPlanWindow>> programs;
    return programs;
}

} // namespace

// The windows must go while the application object still lives; left alone, the static map would
// be emptied only at program exit.
void closeBigPlanWindows() {
    made().clear();
}

void untilIdle() {
    QEventLoop loop;
    // The dispatcher signals aboutToBlock when it has nothing left to handle and is about to
    // sleep, which is taken as idle.
    const QMetaObject::Connection waiting =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &loop, [&] { loop.quit(); });
    // Ends the wait after five seconds if the loop never comes to rest.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(waiting);
}

BigPlanWindow& bigPlanWindow(int methods) {
    auto& p = made()[methods];
    if (!p) {
        // The program's state (recent plans, recovery copies) goes to a folder of this run's
        // own, never the user's: a recovery copy an earlier run left would be asked about.
        const std::filesystem::path state =
            std::filesystem::temp_directory_path() /
            ("virlo-navigation-state-" + std::to_string(QCoreApplication::applicationPid()));
        // Process ids are reused, so a folder of this name may be left from an earlier run.
        std::filesystem::remove_all(state);
        std::filesystem::create_directories(state);
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state.string()));
        const std::string plan = writtenPlan(methods);
        p = std::make_unique<BigPlanWindow>();
        connectCommands(p->window, p->app);
        p->window.show();
        const std::filesystem::path programDir =
            std::filesystem::temp_directory_path() / "virlo-navigation-program";
        std::filesystem::create_directories(programDir);
        StartupEnvironment env;
        env.programPath = (programDir / "virlo").string();
        startUp(p->app, env);
        openProjectFile(p->app, plan);
        // Work still queued by the opening is done here, not inside the first measurement.
        untilIdle();
    }
    return *p;
}

} // namespace virlo::bench
