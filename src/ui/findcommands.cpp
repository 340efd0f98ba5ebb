/*
 * Creates the find bar and points three menu items at it; the bar's constructor puts it under the
 * window's central widget, which then owns it.
 */
#include "app/app.h"
#include "ui/commands.h"
#include "ui/findbar.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectFindCommands(MainWindow& window, App& app) {
    auto* bar = new FindBar(window, app);
    window.setCommand("findMenu", [bar] { bar->open(); });
    window.setCommand("findNextMenu", [bar] { bar->next(); });
    window.setCommand("findPreviousMenu", [bar] { bar->previous(); });
}

} // namespace virlo
