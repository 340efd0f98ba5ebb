#include "board/overviewcontent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/app.h"
#include "board/cell.h"
#include "board/redraw/redraw.h"
#include "board/viewport.h"

namespace virlo {
namespace {

// How far a walk down the copies and the list looks ahead for a line both have.
constexpr int kLookAhead = 64;
// Beyond this many areas, drawing the whole overview costs less than drawing each of them.
constexpr size_t kMostAreas = 256;

// Bit for bit, so that a box that is no number compares equal to itself.
bool sameBox(const Box& a, const Box& b) {
    return std::memcmp(&a, &b, sizeof(Box)) == 0;
}

bool sameLook(const OverviewCell& a, const OverviewCell& b) {
    return sameBox(a.box, b.box) && a.color == b.color && a.pattern == b.pattern &&
           a.named == b.named && a.selected == b.selected;
}

bool sameLook(const OverviewLink& a, const OverviewLink& b) {
    return sameBox(a.box, b.box) && a.selected == b.selected;
}

// The box of line i of a box list; a line not there yet holds none.
Box boxAt(const std::vector<Box>& boxes, int i) {
    return static_cast<size_t>(i) < boxes.size() ? boxes[static_cast<size_t>(i)] : Box{};
}

Box ordered(const Box& b) {
    return {std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2), std::max(b.y1, b.y2)};
}

void markChanged(OverviewUpdate& update, const Box& area) {
    if (update.whole)
        return;
    if (update.areas.size() >= kMostAreas) {
        update.whole = true;
        update.areas.clear();
        return;
    }
    update.areas.push_back(ordered(area));
}

// Which copy each line of the list was read from, -1 for a line set or put in since, and which
// copies some line still has.
struct Pairing {
    std::vector<int> from;
    std::vector<bool> kept;
    bool any = false;     // some copy is kept
    bool shifted = false; // some kept copy has another index now, or the count changed
};

// Pairs the lines with the copies by their stamps: the same stamp is the same text, unchanged.
// Lines keep their order whatever is removed or put in between them, so a walk down both
// with a short look-ahead pairs all that remain; a line it cannot pair counts as new, which
// costs only an area drawn again.
Pairing pairByStamps(const std::vector<std::uint64_t>& copies, const TextList& list) {
    const int n = list.count();
    const int m = static_cast<int>(copies.size());
    Pairing p{std::vector<int>(static_cast<size_t>(n), -1),
              std::vector<bool>(static_cast<size_t>(m), false)};
    auto copy = [&](int k) { return copies[static_cast<size_t>(k)]; };
    p.shifted = n != m;
    int i = 0, k = 0;
    while (i < n && k < m) {
        const std::uint64_t line = list.stamp(i);
        if (line == copy(k)) {
            p.from[static_cast<size_t>(i)] = k;
            p.kept[static_cast<size_t>(k)] = true;
            p.any = true;
            p.shifted = p.shifted || i != k;
            ++i;
            ++k;
            continue;
        }
        // Lines removed before this one: its copy lies a little further on.
        int ahead = k + 1;
        const int copiesEnd = std::min(m, k + 1 + kLookAhead);
        while (ahead < copiesEnd && copy(ahead) != line)
            ++ahead;
        if (ahead < copiesEnd) {
            k = ahead;
            continue;
        }
        // Lines put in before the copy's: its line lies a little further on.
        int later = i + 1;
        const int linesEnd = std::min(n, i + 1 + kLookAhead);
        while (later < linesEnd && list.stamp(later) != copy(k))
            ++later;
        if (later < linesEnd) {
            i = later;
            continue;
        }
        // The line was set anew in the copy's place.
        ++i;
        ++k;
    }
    return p;
}

// Brings the copies of one list up to date. A line keeps the copy paired with it, else one is
// made afresh; then what changes without its line changing (its box, whether it is selected)
// is looked at anew. What a change left or reached is marked. True when some copy was kept.
template <class Copy, class Fresh, class LookAt>
bool followList(std::vector<Copy>& copies, std::vector<std::uint64_t>& stamps, const TextList& list,
                OverviewUpdate& update, Fresh fresh, LookAt lookAt) {
    const Pairing pairing = pairByStamps(stamps, list);
    for (size_t k = 0; k < copies.size(); ++k)
        if (!pairing.kept[k] && copies[k].shown())
            markChanged(update, copies[k].box);

    // Copies that keep their index are brought up to date where they are.
    const size_t n = static_cast<size_t>(list.count());
    std::vector<Copy> moved;
    if (pairing.shifted) {
        moved = std::move(copies);
        copies.assign(n, {});
    }
    const std::vector<Copy>& before = pairing.shifted ? moved : copies;
    stamps.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const int k = pairing.from[i];
        const int index = static_cast<int>(i);
        const Copy* was = k >= 0 ? &before[static_cast<size_t>(k)] : nullptr;
        Copy copy = was ? *was : fresh(index);
        lookAt(copy, index);
        if (!was || !sameLook(copy, *was)) {
            if (was && was->shown())
                markChanged(update, was->box);
            if (copy.shown())
                markChanged(update, copy.box);
        }
        copies[i] = copy;
        stamps[i] = list.stamp(index);
    }
    return pairing.any;
}

OverviewCell cellOf(const std::string& record) {
    const CellFields fields = cellFieldsOf(record);
    OverviewCell cell;
    cell.color = fields.color;
    cell.pattern = static_cast<std::int16_t>(fields.pattern);
    cell.named = !fields.name.empty();
    return cell;
}

} // namespace

OverviewContent::Versions OverviewContent::versionsOf(const App& app) {
    const Store& store = app.store;
    return {store.itemList.version(),     store.sizeList.version(), store.linkList.version(),
            store.linkSizeList.version(), app.state.selectedCell,   app.state.selectedLink,
            app.state.alsoSelectedCells,  app.canvas.unitLength(),  app.state.zoomFactor,
            app.canvas.width(),           app.canvas.height()};
}

OverviewUpdate OverviewContent::follow(const App& app) {
    OverviewUpdate update;
    const Box shown = shownBoardArea(app);
    update.viewMoved = !looked_ || !sameBox(shown, shown_);
    shown_ = shown;

    Versions versions = versionsOf(app);
    if (looked_ && versions == versions_)
        return update;
    // A new scale or zoom draws every cell anew in other boxes.
    const bool rescaled =
        versions.unitLength != versions_.unitLength || versions.zoom != versions_.zoom;
    const bool hadCopies = !cells_.empty() || !links_.empty();
    // A list whose lines are as they were keeps all its copies; a colour key, say, leaves the
    // links alone.
    bool kept = false;
    if (!looked_ || versions.items != versions_.items || versions.sizes != versions_.sizes ||
        versions.selectedCell != versions_.selectedCell ||
        versions.alsoSelected != versions_.alsoSelected)
        kept = followCells(app, update) || kept;
    else
        kept = kept || !cells_.empty();
    if (!looked_ || versions.links != versions_.links ||
        versions.linkSizes != versions_.linkSizes ||
        versions.selectedLink != versions_.selectedLink)
        kept = followLinks(app, update) || kept;
    else
        kept = kept || !links_.empty();

    const Box extent = extentOf(app);
    if (!looked_ || rescaled || !sameBox(extent, extent_) || (hadCopies && !kept))
        update.whole = true;
    if (update.whole)
        update.areas.clear();
    extent_ = extent;
    nameHeight_ = static_cast<float>(app.state.nameFontSize * app.state.zoomFactor * 25.4 / 72 /
                                     app.canvas.unitLength());
    versions_ = std::move(versions);
    looked_ = true;
    return update;
}

bool OverviewContent::followCells(const App& app, OverviewUpdate& update) {
    const TextList& items = app.store.itemList;
    const std::vector<Box>& boxes = parsedCellBoxes(app).of(app.store.sizeList);
    return followList(
        cells_, cellStamps_, items, update, [&](int i) { return cellOf(items.line(i)); },
        [&](OverviewCell& cell, int i) {
            cell.box = boxAt(boxes, i);
            cell.selected = app.state.cellSelected(i);
        });
}

bool OverviewContent::followLinks(const App& app, OverviewUpdate& update) {
    const std::vector<Box>& boxes = parsedLinkBoxes(app).of(app.store.linkSizeList);
    return followList(
        links_, linkStamps_, app.store.linkList, update, [](int) { return OverviewLink{}; },
        [&](OverviewLink& link, int j) {
            link.box = boxAt(boxes, j);
            link.selected = j == app.state.selectedLink;
        });
}

Box OverviewContent::extentOf(const App& app) const {
    Box extent{0, 0, app.canvas.extentWidth(), app.canvas.extentHeight()};
    for (const OverviewCell& cell : cells_) {
        const Box& b = cell.box;
        // A box from an edited file that is no number stretches nothing.
        if (!cell.shown() || !std::isfinite(b.x1) || !std::isfinite(b.y1) || !std::isfinite(b.x2) ||
            !std::isfinite(b.y2))
            continue;
        extent = {std::min(extent.x1, b.x1), std::min(extent.y1, b.y1), std::max(extent.x2, b.x2),
                  std::max(extent.y2, b.y2)};
    }
    return extent;
}

} // namespace virlo
