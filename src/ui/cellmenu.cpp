#include "app/app.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectCellMenu(MainWindow& window, App& app) {
    (void)window;
    (void)app;
}

} // namespace virlo
