#include "ui/commands.h"

#include "app/app.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectCommands(MainWindow& window, App& app) {
    connectFileCommands(window, app);
    connectViewCommands(window, app);
    connectExportCommands(window, app);
    connectBoardEvents(window, app);
    connectDialogCommands(window, app);
    connectEditCommands(window, app);
    connectCodeCommands(window, app);
    connectFindCommands(window, app);
    connectOverview(window, app);
    connectCellMenu(window, app);
    connectRecentPlans(window, app);
    connectStatusBar(window, app);
    connectAccessibility(window, app);
    // The bars along the edges are in place: the client area is the one the program starts
    // with.
    window.fitToStartClientArea();
}

} // namespace virlo
