#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDockWidget>

#include "app/app.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/overview.h"

namespace virlo {

void connectOverview(MainWindow& window, App& app) {
    // A child of the main window, so a secondary window disables it along with the board.
    auto* dock = new QDockWidget(QStringLiteral("Oversikt"), &window);
    dock->setObjectName("overview");
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    auto* overview = new OverviewWidget(app, dock);
    dock->setWidget(overview);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    // Hidden at start, so the client area the program starts with is the board's alone.
    dock->hide();

    QAction* item = window.item("overviewMenu");
    item->setCheckable(true);
    item->setChecked(false);
    window.setCommand("overviewMenu", [dock, item] { dock->setVisible(item->isChecked()); });
    // Closed from its own title bar, the dock unchecks the item.
    QObject::connect(dock, &QDockWidget::visibilityChanged, item,
                     [dock, item] { item->setChecked(!dock->isHidden()); });

    // The board is looked at for changes when the program is about to wait for input, after
    // every edit, redraw, zoom and pan has run, and only while the overview is open.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     overview, [overview] {
                         if (overview->isVisible())
                             overview->follow();
                     });
}

} // namespace virlo
