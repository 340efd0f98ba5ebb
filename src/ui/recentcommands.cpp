#include <QAction>
#include <QFile>
#include <QMenu>
#include <string>

#include "app/app.h"
#include "board/history.h"
#include "core/paths.h"
#include "files/recentplans.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {
namespace {

// "&1" to "&9", then "1&0": each item of the list has a key of its own.
QString accessNumber(size_t position) {
    const QString number = QString::number(position + 1);
    return number.left(number.size() - 1) + '&' + number.right(1);
}

// A plan's name as the menu shows it; an "&" in the name is a letter, not an access key.
QString shownName(const std::string& path) {
    QString name = QFile::decodeName(QByteArray::fromStdString(fileNameOf(path)));
    return name.replace('&', "&&");
}

// The list as it stands in the state file now, since another program may have changed it.
void fillRecentMenu(QMenu* menu, App& app, const std::string& listFile) {
    // An item is let go of later, not at once: the list may be filled again while the item
    // chosen from it is still at work.
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    const std::vector<std::string> plans = RecentPlans::load(listFile).paths();
    if (plans.empty()) {
        menu->addAction("(ingen)")->setEnabled(false);
        return;
    }
    for (size_t k = 0; k < plans.size(); ++k) {
        const std::string plan = plans[k];
        QAction* item = menu->addAction(accessNumber(k) + ' ' + shownName(plan));
        const QString fullPath = QFile::decodeName(QByteArray::fromStdString(plan));
        item->setStatusTip(fullPath);
        item->setToolTip(fullPath);
        QObject::connect(item, &QAction::triggered, menu, [&app, listFile, plan] {
            const UserAction action(app);
            openRecentPlan(app, listFile, plan);
        });
    }
}

} // namespace

void connectRecentPlans(MainWindow& window, App& app) {
    // The state folder is the one the program started with.
    const std::string listFile = recentPlansPath();
    app.planOpenedOrSaved = [listFile](const std::string& path) {
        // A list that cannot be written costs the list only: the open or save went well.
        RecentPlans plans = RecentPlans::load(listFile);
        plans.remember(path);
        plans.save();
    };
    QMenu* menu = window.submenu("recentMenu");
    if (!menu)
        return;
    menu->setToolTipsVisible(true);
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [menu, &app, listFile] { fillRecentMenu(menu, app, listFile); });
}

} // namespace virlo
