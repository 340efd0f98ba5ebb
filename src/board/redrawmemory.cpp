#include "board/redrawmemory.h"

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "board/links.h"
#include "core/codec.h"

namespace virlo {
namespace {

// Removing a cell shifts the ones after it, and its links vanish: the next unchanged drawing
// is looked for this far ahead of where the last one was found.
constexpr size_t kLookAhead = 4;

// The line of a list as a drawing wrote it, written again only when it differs, so readers of
// the list's changes see only real ones.
void writeLine(TextList& list, int i, const std::string& line) {
    if (list.line(i) != line)
        list.replace(i, line);
}

} // namespace

DrawingState DrawingState::of(const Surface& canvas) {
    return {canvas.pen(),      canvas.fill(),     canvas.bold(),
            canvas.fontSize(), canvas.currentX(), canvas.currentY()};
}

void DrawingState::restore(Surface& canvas) const {
    canvas.setPenWidth(pen.width);
    canvas.setPenStyle(pen.style);
    canvas.setPenColor(pen.color);
    canvas.setFillPattern(fill.pattern);
    canvas.setFillColor(fill.color);
    canvas.setBold(bold);
    canvas.setFontSize(fontSize);
    canvas.setCurrentPosition(x, y);
}

void RedrawMemory::setOn(bool on) {
    on_ = on;
    cells_.clear();
    links_.clear();
}

RedrawMemory::Context RedrawMemory::contextOf(const App& app) {
    const State& s = app.state;
    return {app.canvas.fontName(),
            static_cast<float>(s.nameFontSize),
            static_cast<float>(s.infoFontSize),
            s.zoomFactor,
            app.canvas.unitLength(),
            s.minimumCellWidth,
            s.maximumCellWidth};
}

void RedrawMemory::begin(App& app) {
    const Context context = contextOf(app);
    // The kept ranges point into the picture as the last redraw left it: any other clear, or
    // another font, zoom or width, and they describe nothing that can be drawn now.
    reusing_ = on_ && app.canvas.clears() == clears_ && context == context_;
    context_ = context;
    previousCells_ = reusing_ ? std::move(cells_) : std::vector<Cell>{};
    previousLinks_ = reusing_ ? std::move(links_) : std::vector<Link>{};
    cells_.clear();
    links_.clear();
    cellCursor_ = 0;
    linkCursor_ = 0;
    if (reusing_)
        app.canvas.clearKeepingPrevious();
    else
        app.canvas.clear();
}

void RedrawMemory::end(App& app) {
    previousCells_.clear();
    previousLinks_.clear();
    clears_ = app.canvas.clears();
    if (!on_) {
        cells_.clear();
        links_.clear();
    }
}

bool RedrawMemory::replayed(App& app, const DrawnRange& range, std::uint64_t layer) {
    Surface& canvas = app.canvas;
    if (!range.drawn || !range.before.sameBefore(DrawingState::of(canvas)))
        return false;
    // A cell's drawing is a layer, as when it is drawn afresh.
    if (layer != ~std::uint64_t{0})
        canvas.beginLayer(layer);
    const bool moved = canvas.replay(range.begin, range.end);
    if (layer != ~std::uint64_t{0})
        canvas.endLayer();
    if (moved) {
        // A drawing that drew nothing left the current position where it was.
        DrawingState after = range.after;
        if (range.begin == range.end) {
            after.x = canvas.currentX();
            after.y = canvas.currentY();
        }
        after.restore(canvas);
    }
    return moved;
}

void RedrawMemory::drawCell(App& app, int i, int pass) {
    Surface& canvas = app.canvas;
    const std::string& record = app.store.itemList.line(i);
    const bool selected = i == app.state.selectedCell;
    const auto index = static_cast<size_t>(i);
    Cell* cell = nullptr;
    if (pass == 0) {
        // The first drawing of the cell in this redraw: the same record drawn the same way
        // last time, shortly ahead in the last redraw's order.
        const size_t last = std::min(previousCells_.size(), cellCursor_ + kLookAhead);
        for (size_t k = cellCursor_; k < last; ++k) {
            Cell& old = previousCells_[k];
            if (old.record == record && old.selected == selected) {
                cellCursor_ = k + 1;
                cells_.push_back(std::move(old));
                cell = &cells_.back();
                break;
            }
        }
    } else if (index < cells_.size() && cells_[index].record == record &&
               cells_[index].selected == selected) {
        cell = &cells_[index];
    }

    const std::uint64_t layer = static_cast<std::uint64_t>(i);
    if (cell && reusing_) {
        DrawnRange& range = cell->passes[pass];
        growSurfaceAsCell(app, cell->growth);
        const size_t count = range.end - range.begin;
        if (replayed(app, range, cell->growth.boxed ? layer : ~std::uint64_t{0})) {
            if (cell->growth.boxed)
                writeLine(app.store.sizeList, i, cell->box);
            range.end = canvas.displayList().size();
            range.begin = range.end - count;
            return;
        }
    }

    // Drawn afresh, and remembered for the next redraw.
    DrawnRange range{true, DrawingState::of(canvas), {}, canvas.displayList().size(), 0};
    const CellGrowth growth = drawCellNoting(app, i);
    range.end = canvas.displayList().size();
    range.after = DrawingState::of(canvas);
    if (!on_)
        return;
    if (pass == 0) {
        if (!cell) {
            cellCursor_ = std::min(cellCursor_ + 1, previousCells_.size());
            cells_.emplace_back();
            cell = &cells_.back();
        }
        const std::string box = growth.boxed ? app.store.sizeList.line(i) : std::string();
        *cell = Cell{record, selected, ++nextId_, growth, box, {range, {}}};
    } else if (cell) {
        cell->passes[1] = range;
    }
}

void RedrawMemory::drawLink(App& app, int j) {
    if (!on_) {
        drawLinks(app, j);
        return;
    }
    Store& store = app.store;
    const std::string& record = store.linkList.line(j);
    const bool selected = j == app.state.selectedLink;
    const int source = store.lastItemIndexNamed(getTagValue(record, "linkSource"));
    const int target = store.lastItemIndexNamed(getTagValue(record, "linkTarget"));
    // A link between cells that this redraw drew: the same link between the same drawings
    // comes out the same. Anything else (a cell gone, an empty name) is drawn as it comes.
    const auto drawnCell = [&](int i) {
        return i >= 0 && static_cast<size_t>(i) < cells_.size() ? cells_[static_cast<size_t>(i)].id
                                                                : std::uint64_t{0};
    };
    const std::uint64_t sourceId = drawnCell(source), targetId = drawnCell(target);
    if (sourceId == 0 || targetId == 0) {
        drawLinks(app, j);
        return;
    }
    const size_t last = std::min(previousLinks_.size(), linkCursor_ + kLookAhead);
    for (size_t k = linkCursor_; k < last && reusing_; ++k) {
        Link& old = previousLinks_[k];
        if (old.record != record || old.selected != selected || old.sourceId != sourceId ||
            old.targetId != targetId)
            continue;
        const size_t count = old.range.end - old.range.begin;
        if (!replayed(app, old.range, ~std::uint64_t{0}))
            break;
        linkCursor_ = k + 1;
        writeLine(store.linkSizeList, j, old.box);
        old.range.end = app.canvas.displayList().size();
        old.range.begin = old.range.end - count;
        links_.push_back(std::move(old));
        return;
    }

    // Copied first: drawing may empty the record.
    Link link{record, selected, sourceId, targetId, {}, {}};
    link.range = {true, DrawingState::of(app.canvas), {}, app.canvas.displayList().size(), 0};
    drawLinks(app, j);
    link.range.end = app.canvas.displayList().size();
    link.range.after = DrawingState::of(app.canvas);
    link.box = store.linkSizeList.line(j);
    linkCursor_ = std::min(linkCursor_ + 1, previousLinks_.size());
    links_.push_back(std::move(link));
}

} // namespace virlo
