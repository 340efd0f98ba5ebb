/*
 * Binds four view commands of the window to their handlers; the lambdas hold the App by reference,
 * so it must outlive them.
 */
#include "app/app.h"
#include "board/view.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectViewCommands(MainWindow& window, App& app) {
    window.setCommand("zomminmenu", [&app] { zomminmenu_Click(app); });
    window.setCommand("zoomoutmenu", [&app] { zoomoutmenu_Click(app); });
    window.setCommand("compress", [&app] { compress_Click(app); });
    window.setCommand("resetview", [&app] { resetview_Click(app); });
}

} // namespace virlo
