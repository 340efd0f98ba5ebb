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
}

} // namespace virlo
