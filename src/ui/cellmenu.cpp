#include <QAction>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "board/history.h"
#include "board/hittest.h"
#include "board/keys.h"
#include "board/methodeditor.h"
#include "board/stylekeys.h"
#include "board/viewport.h"
#include "core/codec.h"
#include "core/store.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {
namespace {

// Each choice is one user action, as a menu item of the main window is.
QAction* addChoice(App& app, QMenu* menu, const QString& caption, std::function<void()> command) {
    QAction* action = menu->addAction(caption);
    QObject::connect(action, &QAction::triggered, menu, [&app, command = std::move(command)] {
        const UserAction userAction(app);
        command();
    });
    return action;
}

// The colour or the fill items, captioned as in the edit menu and doing what its items do.
void addStyleChoices(MainWindow& window, App& app, QMenu* menu, bool fills) {
    for (const StyleKey& key : styleKeys())
        if (key.ctrl == fills)
            if (const QAction* item = window.item(key.menuItem))
                addChoice(app, menu, item->text(), [&app, &key] { applyStyleKey(app, key); });
}

// The methods at the other end of one method's links, in linkList order. One pass over the
// links, keeping only this method's: grouping every name of a big plan would take the menu a
// tenth of a second.
struct LinkedMethods {
    std::vector<std::string> uses;   // linkTarget of the links whose linkSource is the name
    std::vector<std::string> usedBy; // linkSource of the links whose linkTarget is the name
};
LinkedMethods linkedMethodsOf(const Store& store, std::string_view name) {
    LinkedMethods linked;
    for (const std::string& link : store.linkList.lines()) {
        const std::string_view source = tagValueIn(link, "linkSource");
        const std::string_view target = tagValueIn(link, "linkTarget");
        if (source == name)
            linked.uses.emplace_back(target);
        if (target == name)
            linked.usedBy.emplace_back(source);
    }
    return linked;
}

// A submenu of the methods named, each going to its cell; greyed when there is none. A link
// names the last cell of its name, as its line is drawn to that one.
void addLinkedMethods(App& app, QMenu* menu, const QString& caption,
                      const std::vector<std::string>& names) {
    QMenu* submenu = menu->addMenu(caption);
    for (const std::string& name : names) {
        const int cell = app.store.lastItemIndexNamed(name);
        if (cell == -1)
            continue;
        // An "&" of the name is shown, not taken as an access key.
        QString shown = QString::fromStdString(name);
        shown.replace('&', "&&");
        addChoice(app, submenu, shown, [&app, cell] { goToCell(app, cell); });
    }
    submenu->menuAction()->setEnabled(!submenu->isEmpty());
}

// Where the menu opens: below the cell's left edge, brought into view first, and kept in the
// client area when the cell is larger than it.
QPoint menuPlace(MainWindow& window, App& app, int cell) {
    const Box box = drawnCellBox(app, cell);
    bringIntoView(app, box);
    const BoardWidget* board = window.board();
    const double ppu = board->pixelsPerUnit();
    const QWidget* client = window.clientArea();
    QPoint at = board->mapTo(
        client, QPoint(static_cast<int>(box.x1 * ppu), static_cast<int>(box.y2 * ppu)));
    at.setX(std::clamp(at.x(), 0, std::max(0, client->width() - 1)));
    at.setY(std::clamp(at.y(), 0, std::max(0, client->height() - 1)));
    return client->mapToGlobal(at);
}

void showCellMenu(MainWindow& window, App& app) {
    const int cell = app.state.selectedCell;
    if (cell < 0 || cell >= app.store.itemList.count())
        return;
    auto* menu = new QMenu(&window);
    menu->setObjectName("cellMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);

    addChoice(app, menu, "&Redigér metode…", [&app] { openMethodEditor(app); });
    addChoice(app, menu, "Metode&side", [&app] {
        if (app.windows.showMethodInfo)
            app.windows.showMethodInfo();
    });
    menu->addSeparator();
    addStyleChoices(window, app, menu->addMenu("Sett &farge"), false);
    addStyleChoices(window, app, menu->addMenu("Sett f&ylltype"), true);
    menu->addSeparator();
    addChoice(app, menu, "&Slett…", [&app] { deleteSelectedCells(app); });
    menu->addSeparator();

    const LinkedMethods linked =
        linkedMethodsOf(app.store, getTagValue(app.store.itemList.line(cell), "methodName"));
    addLinkedMethods(app, menu, "&Bruker", linked.uses);
    addLinkedMethods(app, menu, "Brukes &av", linked.usedBy);

    menu->popup(menuPlace(window, app, cell));
}

} // namespace

void connectCellMenu(MainWindow& window, App& app) {
    app.windows.showCellMenu = [&window, &app] { showCellMenu(window, app); };
}

} // namespace virlo
