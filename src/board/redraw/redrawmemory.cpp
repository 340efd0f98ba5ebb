#include "board/redraw/redrawmemory.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/app.h"
#include "board/redraw/redraw.h"
#include "board/redraw/threads.h"

namespace virlo {
namespace {

// Removing a cell shifts the ones after it, and its links vanish: the next unchanged drawing
// is looked for this far ahead of where the last one was found.
constexpr size_t kLookAhead = 4;
// How many links ahead the cells' drawing ids are fetched.
constexpr size_t kPrefetchAhead = 8;

// Asks for the memory at p to be brought into the cache; a hint only.
void prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Whether the drawing the cursor points at is that of one of the lines shortly after line i:
// the line drawn afresh, and any up to it, were then put in before it (an undone delete brings
// back a cell's links, several in a row) rather than in its place.
template <typename Remembered>
bool rememberedAhead(const std::vector<Remembered>& previous, size_t cursor, const TextList& list,
                     int i) {
    if (cursor >= previous.size())
        return false;
    const std::uint64_t stamp = previous[cursor].recordStamp;
    for (int k = i + 1; k <= i + static_cast<int>(kLookAhead) && k < list.count(); ++k)
        if (list.stamp(k) == stamp)
            return true;
    return false;
}

} // namespace

void RedrawMemory::setOn(bool on) {
    on_ = on;
    cells_.clear();
    links_.clear();
}

void RedrawMemory::begin(App& app, const RedrawOptions& options, CellLayouts* kept) {
    const LayoutContext context = cellLayoutContext(app);
    // The kept ranges point into the picture as the last redraw left it: any other clear, or
    // another font, zoom or width, and they describe nothing that can be drawn now.
    reusing_ = on_ && app.canvas.picture().clears() == clears_ && context == context_;
    context_ = context;
    const auto cells = static_cast<size_t>(app.store.itemList.count());
    // Ids are never given twice to drawings that could meet: before they would run out, the
    // drawings are made afresh and numbered again from 1.
    if (std::numeric_limits<DrawingId>::max() - nextId_ < cells) {
        reusing_ = false;
        nextId_ = 0;
    }
    previousCells_.clear();
    previousLinks_.clear();
    if (reusing_) {
        std::swap(previousCells_, cells_);
        std::swap(previousLinks_, links_);
        previousNamesVersion_ = namesVersion_;
    }
    cells_.clear();
    links_.clear();
    cellIds_.clear();
    // Room for the whole board at once: grown as it is drawn, the lists would hold up to twice
    // that, and for a moment both the old room and the new.
    if (on_) {
        cells_.reserve(cells);
        links_.reserve(static_cast<size_t>(app.store.linkList.count()));
        cellIds_.reserve(cells_.capacity());
    }
    movedTo_.assign(previousCells_.size(), -1);
    cellCursor_ = 0;
    linkCursor_ = 0;
    if (reusing_)
        app.canvas.clearKeepingPrevious();
    else
        app.canvas.clear();
    // With nothing to reuse (the first redraw of a plan just opened, or of one zoomed), the
    // cells are drawn on several threads while they are put in.
    if (on_ && previousCells_.empty())
        ahead_.startCells(app, threadsToUse(options, app.store.itemList.count()), kept);
}

void RedrawMemory::cellsDrawn(App& app) {
    ahead_.startLinks(app, cellIds_);
}

void RedrawMemory::linksDrawn() {
    ahead_.finish();
}

void RedrawMemory::end(App& app) {
    ahead_.finish();
    // The lists swap places at the next redraw, so each keeps the room it had: fresh room for a
    // big board on every redraw costs more than a redraw that reuses its drawings.
    previousCells_.clear();
    previousLinks_.clear();
    clears_ = app.canvas.picture().clears();
    if (!on_) {
        cells_.clear();
        links_.clear();
    }
}

DrawnRange RedrawMemory::startRange(const Surface& canvas) {
    DrawnRange range;
    range.drawn = true;
    range.before = states_.idOf(canvas.penState().look);
    range.begin = static_cast<std::uint32_t>(canvas.picture().opCount());
    return range;
}

void RedrawMemory::endRange(DrawnRange& range, const Surface& canvas) {
    range.end = static_cast<std::uint32_t>(canvas.picture().opCount());
    range.after = states_.idOf(canvas.penState().look);
    range.afterX = canvas.currentX();
    range.afterY = canvas.currentY();
}

bool RedrawMemory::replayed(App& app, const DrawnRange& range, std::uint64_t layer, From from,
                            std::optional<bool> hidesLast) {
    Surface& canvas = app.canvas;
    if (!range.drawn || !sameDrawingLook(states_[range.before], canvas.penState().look))
        return false;
    DisplayList& picture = canvas.picture();
    // A cell's drawing is a layer, as when it is drawn afresh.
    if (layer != kNoLayer)
        picture.beginLayer(layer);
    bool moved = true;
    if (from == From::LastRedraw)
        moved = picture.replay(range.begin, range.end);
    else
        picture.drawAgain(range.begin, range.end);
    if (layer != kNoLayer)
        picture.endLayer(hidesLast);
    if (moved)
        restoreAfter(canvas, states_[range.after], range.afterX, range.afterY,
                     range.begin == range.end);
    return moved;
}

void RedrawMemory::drawCellReusing(App& app, int i, int pass) {
    const std::uint64_t stamp = app.store.itemList.stamp(i);
    const bool selected = app.state.cellSelected(i);
    Cell* cell = rememberedCell(i, pass, stamp, selected);
    // A box record written since by anything else is written again by drawing afresh.
    const bool boxKept =
        cell && (!cell->growth.boxed || cell->boxStamp == app.store.sizeList.stamp(i));
    if (boxKept && reusing_ && movedFromLastRedraw(app, *cell, i, pass))
        return;
    if (boxKept && pass == 1 && drewFirstAgain(app, *cell, i))
        return;
    drawCellAfresh(app, cell, i, pass, stamp, selected);
}

RedrawMemory::Cell* RedrawMemory::rememberedCell(int i, int pass, std::uint64_t stamp,
                                                 bool selected) {
    if (pass == 1) {
        const auto index = static_cast<size_t>(i);
        const bool same = index < cells_.size() && cells_[index].recordStamp == stamp &&
                          cells_[index].selected == selected;
        return same ? &cells_[index] : nullptr;
    }
    // The same record drawn the same way last time, shortly ahead in the last redraw's order.
    const size_t last = std::min(previousCells_.size(), cellCursor_ + kLookAhead);
    for (size_t k = cellCursor_; k < last; ++k) {
        Cell& old = previousCells_[k];
        if (old.recordStamp == stamp && old.selected == selected) {
            cellCursor_ = k + 1;
            movedTo_[k] = i;
            cells_.push_back(std::move(old));
            return &cells_.back();
        }
    }
    return nullptr;
}

bool RedrawMemory::movedFromLastRedraw(App& app, Cell& cell, int i, int pass) {
    Surface& canvas = app.canvas;
    DrawnRange& range = cell.passes[pass];
    growSurfaceAsCell(app, cell.growth);
    const std::uint32_t count = range.end - range.begin;
    const bool boxed = cell.growth.boxed;
    // The same two drawings as last time: the second covers the first as it did then.
    std::optional<bool> hidesFirst;
    if (pass == 1 && cell.firstMoved)
        hidesFirst = range.coveredFirst;
    const auto layer = static_cast<std::uint64_t>(i);
    if (!replayed(app, range, boxed ? layer : kNoLayer, From::LastRedraw, hidesFirst))
        return false;
    range.end = static_cast<std::uint32_t>(canvas.picture().opCount());
    range.begin = range.end - count;
    range.coveredFirst = boxed && canvas.picture().lastLayerCovered();
    if (pass == 0) {
        cell.firstMoved = true;
        cellIds_.push_back(cell.id);
    }
    return true;
}

// The second drawing of a cell in a redraw, when nothing that decides it changed since the
// first, comes out as the first did.
bool RedrawMemory::drewFirstAgain(App& app, Cell& cell, int i) {
    Surface& canvas = app.canvas;
    const DrawnRange first = cell.passes[0];
    const auto begin = static_cast<std::uint32_t>(canvas.picture().opCount());
    growSurfaceAsCell(app, cell.growth);
    const bool boxed = cell.growth.boxed;
    const auto layer = static_cast<std::uint64_t>(i);
    if (!replayed(app, first, boxed ? layer : kNoLayer, From::ThisRedraw))
        return false;
    DrawnRange& second = cell.passes[1];
    second = first;
    second.begin = begin;
    second.end = static_cast<std::uint32_t>(canvas.picture().opCount());
    second.coveredFirst = boxed && canvas.picture().lastLayerCovered();
    return true;
}

void RedrawMemory::drawCellAfresh(App& app, Cell* cell, int i, int pass, std::uint64_t stamp,
                                  bool selected) {
    if (!on_) {
        drawCell(app, i);
        return;
    }
    Surface& canvas = app.canvas;
    DrawnRange range = startRange(canvas);
    const CellGrowth growth =
        pass == 0 && ahead_.drawingCells() ? ahead_.placeCell(app, i) : drawCell(app, i);
    endRange(range, canvas);
    const std::uint64_t boxStamp = growth.boxed ? app.store.sizeList.stamp(i) : 0;
    if (pass == 0) {
        if (!cell) {
            // A new record in place of a remembered one, which is passed; or one put in before
            // it (an undone delete), which the next line then finds where it was.
            if (!rememberedAhead(previousCells_, cellCursor_, app.store.itemList, i))
                cellCursor_ = std::min(cellCursor_ + 1, previousCells_.size());
            cells_.emplace_back();
            cell = &cells_.back();
        }
        *cell = Cell{stamp, boxStamp, ++nextId_, growth, {range, {}}, selected};
        cellIds_.push_back(cell->id);
    } else if (cell) {
        range.coveredFirst = growth.boxed && canvas.picture().lastLayerCovered();
        cell->passes[1] = range;
        cell->boxStamp = boxStamp;
    }
}

DrawingId RedrawMemory::drawnCellId(int i) const {
    return idAt(cellIds_, i);
}

int RedrawMemory::movedCell(int previous) const {
    return previous >= 0 && static_cast<size_t>(previous) < movedTo_.size()
               ? movedTo_[static_cast<size_t>(previous)]
               : -1;
}

void RedrawMemory::drawLinkReusing(App& app, int j) {
    if (!on_) {
        drawLinks(app, j);
        return;
    }
    const Store& store = app.store;
    const std::uint64_t stamp = store.linkList.stamp(j);
    const bool selected = j == app.state.selectedLink;
    const std::uint64_t names = store.itemNamesVersion();
    namesVersion_ = names;
    prefetchLaterLinksCells();
    FoundEnds found;
    if (reusing_ && movedLinkFromLastRedraw(app, j, stamp, selected, names, found))
        return;
    findEnds(app, j, found);
    drawLinkAfresh(app, j, stamp, selected, found.ends);
}

void RedrawMemory::prefetchLaterLinksCells() const {
    if (linkCursor_ + kPrefetchAhead >= previousLinks_.size())
        return;
    const Link& later = previousLinks_[linkCursor_ + kPrefetchAhead];
    for (int cell : {later.source, later.target})
        if (cell >= 0 && static_cast<size_t>(cell) < cellIds_.size())
            prefetch(&cellIds_[static_cast<size_t>(cell)]);
}

void RedrawMemory::findEnds(App& app, int j, FoundEnds& found) {
    if (found.found)
        return;
    const std::optional<LinkEnds> ahead = ahead_.linkEnds(j);
    found.ends = ahead ? *ahead : linkEnds(app, j);
    found.found = true;
}

const LinkEnds& RedrawMemory::endsLike(App& app, int j, const Link& old, std::uint64_t names,
                                       FoundEnds& found) {
    // Only a link with both names is remembered.
    if (previousNamesVersion_ == names) {
        found.ends = {true, old.source, old.target};
        found.found = true;
    } else if (!found.found) {
        // A cell whose drawing moved here from the last redraw still has the link's name;
        // when it is still the last cell of that name, it is the one a look-up finds.
        const int s = movedCell(old.source), t = movedCell(old.target);
        if (app.store.isLastItemOfItsName(s) && app.store.isLastItemOfItsName(t)) {
            found.ends = {true, s, t};
            found.found = true;
        } else {
            findEnds(app, j, found);
        }
    }
    return found.ends;
}

bool RedrawMemory::movedLinkFromLastRedraw(App& app, int j, std::uint64_t stamp, bool selected,
                                           std::uint64_t names, FoundEnds& found) {
    const std::uint64_t boxStamp = app.store.linkSizeList.stamp(j);
    const size_t last = std::min(previousLinks_.size(), linkCursor_ + kLookAhead);
    for (size_t k = linkCursor_; k < last; ++k) {
        Link& old = previousLinks_[k];
        if (old.recordStamp != stamp || old.selected != selected || old.boxStamp != boxStamp)
            continue;
        const LinkEnds& ends = endsLike(app, j, old, names, found);
        // A link between the same two drawings of cells comes out the same.
        if (old.sourceId != drawnCellId(ends.source) || old.targetId != drawnCellId(ends.target))
            continue;
        const std::uint32_t count = old.range.end - old.range.begin;
        if (!replayed(app, old.range, kNoLayer))
            return false;
        linkCursor_ = k + 1;
        old.range.end = static_cast<std::uint32_t>(app.canvas.picture().opCount());
        old.range.begin = old.range.end - count;
        old.source = ends.source;
        old.target = ends.target;
        links_.push_back(std::move(old));
        return true;
    }
    return false;
}

void RedrawMemory::drawLinkAfresh(App& app, int j, std::uint64_t stamp, bool selected,
                                  const LinkEnds& ends) {
    const auto ahead = ahead_.cellIdsOf(j, ends);
    const DrawingId sourceId = ahead ? ahead->first : drawnCellId(ends.source);
    const DrawingId targetId = ahead ? ahead->second : drawnCellId(ends.target);
    // Only a link between cells this redraw drew is remembered; anything else (a cell gone, an
    // empty name) is drawn as it comes.
    if (!ends.named || sourceId == 0 || targetId == 0) {
        drawLinks(app, j, ends);
        return;
    }
    Link link{stamp, 0, sourceId, targetId, ends.source, ends.target, {}, selected};
    link.range = startRange(app.canvas);
    if (!ahead_.placeLink(app, j))
        drawLinks(app, j, ends);
    endRange(link.range, app.canvas);
    link.boxStamp = app.store.linkSizeList.stamp(j);
    if (!rememberedAhead(previousLinks_, linkCursor_, app.store.linkList, j))
        linkCursor_ = std::min(linkCursor_ + 1, previousLinks_.size());
    links_.push_back(std::move(link));
}

} // namespace virlo
