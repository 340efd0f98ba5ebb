#include "ui/commands.h"

#include "app/app.h"
#include "platform/qt/boardwidget.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectCommands(MainWindow& window, App& app) {
    (void)window;
    (void)app;
}

} // namespace virlo
