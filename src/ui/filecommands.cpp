/*
 * Binds the file menu's items, the closing question and dropped files to the project commands, and
 * creates the recovery keeper.
 */
#include "app/app.h"
#include "files/projectcommands.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/recoverykeeper.h"

namespace virlo {

void connectFileCommands(MainWindow& window, App& app) {
    window.setCommand("newproject", [&app] { newproject_Click(app); });
    window.setCommand("openproject", [&app] { openproject_Click(app); });
    window.setCommand("saveProject", [&app] { saveProject_Click(app); });
    window.setCommand("saveProjectAs", [&app] { saveProjectAs_Click(app); });
    window.setCommand("exitprogram", [&app] { exitprogram_Click(app); });
    // Asked by closeEvent unless the program is already ending; an answer of false keeps the
    // window open.
    window.setClosingQuestion([&app] { return mainWindowClosing(app); });
    new RecoveryKeeper(app, &window);
    window.setDropCommand([&app](const std::string& path) { openDroppedProject(app, path); });
}

} // namespace virlo
