/*
 * Answers accessibility queries about one board cell from the store, the app state and the board
 * widget as they stand when asked. The index cell_ is what ties the object to its line, so text,
 * rect, state and relations check isValid before reading with it. Once leave() has set gone_,
 * relations and rect come back empty, state reports invalid, and text repeats what told holds.
 * Names, links and the interfaces of other cells are reached through board_.
 */
#include "ui/cellaccessible.h"

#include <QWidget>
#include <algorithm>

#include "app/app.h"
#include "board/hittest.h"
#include "board/viewport.h"
#include "core/codec.h"
#include "export/linkednames.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/boardaccessible.h"

namespace virlo {
namespace {

// Touching edges count: x ranges 0 to 10 and 10 to 20 meet if the y ranges do, 0 to 10 and 11 to
// 20 do not.
bool meets(const Box& a, const Box& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

} // namespace

bool CellAccessible::isValid() const {
    return board_.isValid() && cell_ >= 0;
}

QWindow* CellAccessible::window() const {
    return board_.window();
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
CellAccessible::relations(QAccessible::Relation match) const {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
    const Store& store = board_.app().store;
    // Links go by name and belong to the last cell of that name, so an earlier cell with the same
    // name reports none.
    if (!isValid() || gone_ || !store.isLastItemOfItsName(cell_))
        return related;
    const std::string name = getTagValue(store.itemList.line(cell_), "methodName");
    // Skips names that have no cell, and a cell already added under this relation. The cells list
    // starts empty on each call, so a cell that both uses this one and is used by it appears
    // twice, once per relation.
    auto relate = [&](std::span<const std::string_view> names, QAccessible::Relation relation) {
        if (!(match & relation))
            return;
        std::vector<int> cells;
        for (std::string_view other : names)
            if (const int j = store.lastItemIndexNamed(other);
                j >= 0 && std::find(cells.begin(), cells.end(), j) == cells.end()) {
                cells.push_back(j);
                if (QAccessibleInterface* cell = board_.child(j))
                    related.append({cell, relation});
            }
    };
    relate(board_.links().targetsOf(name), QAccessible::Controlled);
    relate(board_.links().sourcesOf(name), QAccessible::Controller);
    return related;
}

QAccessibleInterface* CellAccessible::parent() const {
    return &board_;
}

QString CellAccessible::text(QAccessible::Text t) const {
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description))
        return {};
    // What was told still holds while the cell's record and links are unchanged; a gone cell
    // says what it was.
    if (gone_ || board_.toldIsCurrent(*this))
        return t == QAccessible::Name ? told.name : told.description;
    return t == QAccessible::Name ? board_.nameOf(cell_) : board_.descriptionOf(cell_);
}

// The box the board last drew for the cell, on the screen.
QRect CellAccessible::rect() const {
    const BoardWidget* board = board_.board();
    if (!isValid() || gone_ || !board)
        return {};
    const Box box = drawnCellBox(board_.app(), cell_);
    const double ppu = board->pixelsPerUnit();
    // Both corner points of a QRect lie inside it, hence the minus one: edges at pixels 10 and 30
    // give 10 to 29, a width of 20.
    const QRect onBoard(
        QPoint(BoardWidget::toPixels(box.x1 * ppu), BoardWidget::toPixels(box.y1 * ppu)),
        QPoint(BoardWidget::toPixels(box.x2 * ppu) - 1, BoardWidget::toPixels(box.y2 * ppu) - 1));
    return onBoard.translated(board->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State state;
    if (!isValid() || gone_) {
        state.invalid = true;
        return state;
    }
    const App& app = board_.app();
    const BoardWidget* board = board_.board();
    state.selectable = true;
    state.focusable = true;
    state.selected = app.state.cellSelected(cell_);
    state.focused = cell_ == app.state.selectedCell && board && board->hasFocus();
    // A cell without a name is not drawn; one drawn outside the client area is scrolled away.
    const Box box = drawnCellBox(app, cell_);
    state.invisible = tagValueIn(app.store.itemList.line(cell_), "methodName").empty();
    // A cell without a name counts as offscreen too, wherever its box lies.
    state.offscreen = state.invisible || !meets(box, shownBoardArea(app));
    return state;
}

} // namespace virlo
