#include "ui/boardaccessible.h"

#include <QAbstractEventDispatcher>
#include <algorithm>
#include <utility>

#include "app/app.h"
#include "board/celldescription.h"
#include "board/hittest.h"
#include "core/codec.h"
#include "export/linkednames.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/cellaccessible.h"

namespace virlo {
namespace {

// More changes than this at once, as a paste or an undo of many cells brings, are told as a
// new list rather than one by one.
constexpr size_t kChangesToldOneByOne = 256;

} // namespace

BoardAccessContext::BoardAccessContext(App& app, BoardWidget* board) : QObject(board), app(app) {}

BoardAccessContext* BoardAccessContext::of(const BoardWidget* board) {
    return board->findChild<BoardAccessContext*>(QString(), Qt::FindDirectChildrenOnly);
}

bool BoardAccessContext::listening() const {
    return listener || QAccessible::isActive();
}

void BoardAccessContext::tell(QAccessibleEvent* event) const {
    if (listener)
        listener(event);
    else
        QAccessible::updateAccessibility(event);
}

BoardAccessible::BoardAccessible(BoardWidget* board, BoardAccessContext& context)
    : QAccessibleWidget(board, QAccessible::List), app_(context.app), context_(&context),
      itemsVersion_(app_.store.itemList.version()),
      knownCells_(app_.store.itemList.count()), textsKey_{}, toldCurrent_(app_.state.selectedCell),
      toldAlso_(app_.state.alsoSelectedCells) {
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                &QAbstractEventDispatcher::aboutToBlock, board,
                                [this] { followChanges(); });
}

BoardAccessible::~BoardAccessible() {
    // The board may be half gone: only the interfaces made here are let go.
    QObject::disconnect(waiting_);
    for (const auto& [i, made] : made_)
        QAccessible::deleteAccessibleInterface(made.id);
}

QString BoardAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name)
        return QStringLiteral("Metodebrett");
    return QAccessibleWidget::text(t);
}

const BoardWidget* BoardAccessible::board() const {
    return static_cast<const BoardWidget*>(widget());
}

int BoardAccessible::childCount() const {
    return isValid() ? app_.store.itemList.count() : 0;
}

// The interfaces made follow the plan's changes before any is handed out: one made now reads
// the plan as it is, and must not be moved by changes made before it.
void BoardAccessible::catchUp() const {
    const_cast<BoardAccessible*>(this)->followCells(listening());
}

bool BoardAccessible::listening() const {
    return context_ && context_->listening();
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    catchUp();
    if (auto it = made_.find(index); it != made_.end())
        return it->second.cell;
    auto* cell = new CellAccessible(const_cast<BoardAccessible&>(*this), index);
    readTexts(*cell);
    cell->told.selected = app_.state.cellSelected(index);
    made_.emplace(index, Made{cell, QAccessible::registerAccessibleInterface(cell)});
    return cell;
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    catchUp();
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    return cell && cell->parent() == this ? cell->cell() : -1;
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    return child(app_.state.selectedCell);
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    const BoardWidget* shown = board();
    if (!isValid() || !shown)
        return nullptr;
    const QPointF at = shown->toBoard(QPointF(shown->mapFromGlobal(QPoint(x, y))));
    return child(cellAt(app_, static_cast<float>(at.x()), static_cast<float>(at.y())));
}

const LinkedNames& BoardAccessible::links() const {
    const std::uint64_t version = app_.store.linkList.version();
    if (!links_ || linksVersion_ != version) {
        links_ = std::make_unique<LinkedNames>(app_.store);
        linksVersion_ = version;
    }
    return *links_;
}

QString BoardAccessible::nameOf(int i) const {
    return QString::fromStdString(getTagValue(app_.store.itemList.line(i), "methodName"));
}

QString BoardAccessible::descriptionOf(int i) const {
    const Store& store = app_.store;
    const std::string& record = store.itemList.line(i);
    // A name's links go to the last cell of that name, as the board draws them.
    const bool linked = store.isLastItemOfItsName(i);
    const std::string name = linked ? getTagValue(record, "methodName") : std::string();
    if (!linked)
        return QString::fromStdString(cellDescription(record, {}, {}));
    return QString::fromStdString(
        cellDescription(record, links().targetsOf(name), links().sourcesOf(name)));
}

bool BoardAccessible::toldIsCurrent(const CellAccessible& cell) const {
    const Store& store = app_.store;
    const CellAccessible::Told& told = cell.told;
    return told.itemStamp == store.itemList.stamp(cell.cell()) &&
           told.linksVersion == store.linkList.version() &&
           told.linked == store.isLastItemOfItsName(cell.cell());
}

void BoardAccessible::readTexts(CellAccessible& cell) const {
    const Store& store = app_.store;
    CellAccessible::Told& told = cell.told;
    told.itemStamp = store.itemList.stamp(cell.cell());
    told.linksVersion = store.linkList.version();
    told.linked = store.isLastItemOfItsName(cell.cell());
    told.name = nameOf(cell.cell());
    told.description = descriptionOf(cell.cell());
}

void BoardAccessible::announce(QAccessibleInterface* iface, QAccessible::Event event) const {
    if (!iface || !context_)
        return;
    QAccessibleEvent told(iface, event);
    context_->tell(&told);
}

void BoardAccessible::followChanges() {
    const bool tell = listening();
    followCells(tell);
    if (!tell || !isValid())
        return;
    tellTexts();
    tellSelection();
}

// Cells that come and go are followed through itemList's changes: the interfaces of later cells
// move along, those of cells removed are told gone and let go, and new cells are told made.
void BoardAccessible::followCells(bool tell) {
    const TextList& items = app_.store.itemList;
    if (items.version() == itemsVersion_)
        return;
    if (made_.empty() && !tell) { // nothing to move along, no one to tell
        itemsVersion_ = items.version();
        knownCells_ = items.count();
        return;
    }
    std::vector<TextList::Change> changes;
    if (!items.changesSince(itemsVersion_, changes) || changes.size() > kChangesToldOneByOne) {
        startAfresh(tell);
        return;
    }
    itemsVersion_ = items.version();
    std::vector<Made> gone;
    std::vector<int> fresh; // where each new cell stands by now
    for (const TextList::Change& change : changes) {
        const int i = change.index;
        switch (change.kind) {
        case TextList::Change::Kind::Set:
            if (i >= knownCells_) { // appended
                fresh.push_back(i);
                knownCells_ = i + 1;
            }
            break;
        case TextList::Change::Kind::Inserted:
            shiftCells(i, 1, fresh);
            fresh.push_back(i);
            ++knownCells_;
            break;
        case TextList::Change::Kind::Removed:
            if (auto it = made_.find(i); it != made_.end()) {
                it->second.cell->leave();
                gone.push_back(it->second);
                made_.erase(it);
            }
            std::erase(fresh, i);
            if (toldCurrent_ == i)
                toldCurrent_ = -1;
            shiftCells(i + 1, -1, fresh);
            --knownCells_;
            break;
        case TextList::Change::Kind::Unknown:
            startAfresh(tell);
            return;
        }
    }
    // Gone cells are told while their interfaces still say where they were.
    for (const Made& made : gone) {
        if (tell)
            announce(made.cell, QAccessible::ObjectDestroyed);
        QAccessible::deleteAccessibleInterface(made.id);
    }
    if (knownCells_ != items.count()) { // a change the log did not tell as expected
        startAfresh(tell);
        return;
    }
    if (tell)
        for (int i : fresh)
            announce(child(i), QAccessible::ObjectCreated);
}

// After a change too large to follow, or a new plan, every interface made is let go, and the
// list is told it is a new one.
void BoardAccessible::startAfresh(bool tell) {
    // The list is the new one before anything is told, so a question it prompts reads that.
    const std::map<int, Made> old = std::exchange(made_, {});
    itemsVersion_ = app_.store.itemList.version();
    knownCells_ = app_.store.itemList.count();
    toldCurrent_ = -1;
    for (const auto& [i, made] : old) {
        made.cell->leave();
        if (tell)
            announce(made.cell, QAccessible::ObjectDestroyed);
        QAccessible::deleteAccessibleInterface(made.id);
    }
    if (tell && isValid() && context_) {
        QAccessibleTableModelChangeEvent reset(object(),
                                               QAccessibleTableModelChangeEvent::ModelReset);
        context_->tell(&reset);
    }
}

void BoardAccessible::shiftCells(int from, int by, std::vector<int>& fresh) {
    std::map<int, Made> moved;
    for (auto it = made_.lower_bound(from); it != made_.end();) {
        auto node = made_.extract(it++);
        node.key() += by;
        node.mapped().cell->moveTo(node.key());
        moved.insert(std::move(node));
    }
    made_.merge(moved);
    for (int& i : fresh)
        if (i >= from)
            i += by;
    if (toldCurrent_ >= from)
        toldCurrent_ += by;
}

// A cell's name or description is read again only when its record, the links or the cell its
// name's links go to have changed since it was last told. While only records were set, the
// cells set are the ones to look at; otherwise every cell made is.
void BoardAccessible::tellTexts() {
    const Store& store = app_.store;
    const TextsKey key{store.itemList.version(), store.linkList.version(),
                       store.itemNamesVersion()};
    if (key == textsKey_)
        return;
    std::vector<TextList::Change> changes;
    const bool onlySet = key.links == textsKey_.links && key.names == textsKey_.names &&
                         store.itemList.changesSince(textsKey_.items, changes) &&
                         std::all_of(changes.begin(), changes.end(), [](const auto& change) {
                             return change.kind == TextList::Change::Kind::Set;
                         });
    textsKey_ = key;
    if (onlySet) {
        for (const TextList::Change& change : changes)
            if (auto it = made_.find(change.index); it != made_.end())
                tellTextsOf(*it->second.cell);
        return;
    }
    for (const auto& [i, made] : made_)
        tellTextsOf(*made.cell);
}

void BoardAccessible::tellTextsOf(CellAccessible& cell) {
    if (toldIsCurrent(cell))
        return;
    const CellAccessible::Told before = cell.told;
    readTexts(cell);
    if (cell.told.name != before.name)
        announce(&cell, QAccessible::NameChanged);
    if (cell.told.description != before.description)
        announce(&cell, QAccessible::DescriptionChanged);
}

// The cells whose mark changed are told so; the new selected cell is told focused while the
// board has the keyboard, else selected.
void BoardAccessible::tellSelection() {
    const State& s = app_.state;
    const int current = s.selectedCell < childCount() ? s.selectedCell : -1;
    if (current == toldCurrent_ && s.alsoSelectedCells == toldAlso_)
        return;
    // Only cells selected before or now can have changed their mark.
    std::vector<int> marked = toldAlso_;
    marked.insert(marked.end(), s.alsoSelectedCells.begin(), s.alsoSelectedCells.end());
    marked.push_back(toldCurrent_);
    marked.push_back(current);
    for (int i : marked) {
        auto it = made_.find(i);
        if (it == made_.end())
            continue;
        CellAccessible& cell = *it->second.cell;
        if (cell.told.selected == s.cellSelected(i))
            continue;
        cell.told.selected = !cell.told.selected;
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(&cell, changed);
        context_->tell(&event);
    }
    if (current != toldCurrent_ && current >= 0)
        announce(child(current), board()->hasFocus() ? QAccessible::Focus : QAccessible::Selection);
    toldCurrent_ = current;
    toldAlso_ = s.alsoSelectedCells;
}

} // namespace virlo
