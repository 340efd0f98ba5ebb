#include "app/app.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectFindCommands(MainWindow& window, App& app) {
    (void)window;
    (void)app;
}

} // namespace virlo
