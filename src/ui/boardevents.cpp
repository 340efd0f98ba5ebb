#include "ui/commands.h"

#include "app/app.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectBoardEvents(MainWindow& window, App& app) {
    (void)window;
    (void)app;
}

} // namespace virlo
