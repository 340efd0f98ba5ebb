/*
 * Finds the cells that hold a query, sorts them in reading order and goes to one of them. Matches
 * are computed anew on each call, so edits to the plan in between are taken in. A starting point
 * is a Mark, located among the sorted matches by binary search, and running off either end wraps
 * round.
 */
#include "board/find.h"

#include <algorithm>

#include "app/app.h"
#include "board/readingorder.h"
#include "board/redraw/redraw.h"
#include "board/viewport.h"
#include "core/casefold.h"

namespace virlo {
namespace {

// A negative index turns into a huge one in the cast, so it too gives a default Box.
Box boxOf(const std::vector<Box>& boxes, int i) {
    return static_cast<size_t>(i) < boxes.size() ? boxes[static_cast<size_t>(i)] : Box{};
}

FindPlace goTo(App& app, const std::vector<int>& matches, size_t k) {
    goToCell(app, matches[k]);
    return {static_cast<int>(k) + 1, static_cast<int>(matches.size())};
}

} // namespace

MethodSearch::Mark MethodSearch::selectionMark(const App& app) const {
    const int selected = app.state.selectedCell;
    if (selected < 0 || selected >= app.store.itemList.count())
        return {};
    // The box is held by value, so a mark keeps its place even if the cell is later moved or
    // removed.
    return {false, boxOf(parsedCellBoxes(app).of(app.store.sizeList), selected), selected};
}

void MethodSearch::beginAtSelection(const App& app) {
    begin_ = selectionMark(app);
    index_.follow(app);
}

std::vector<int> MethodSearch::matches(const App& app) {
    std::vector<int> cells = index_.cellsHolding(app, foldedQuery_);
    const std::vector<Box>& boxes = parsedCellBoxes(app).of(app.store.sizeList);
    std::sort(cells.begin(), cells.end(), [&boxes](int a, int b) {
        return readsBefore(boxOf(boxes, a), a, boxOf(boxes, b), b);
    });
    return cells;
}

size_t MethodSearch::firstFrom(const App& app, const std::vector<int>& found, const Mark& mark,
                               bool past) {
    if (mark.beforeAll)
        return 0;
    const std::vector<Box>& boxes = parsedCellBoxes(app).of(app.store.sizeList);
    // This needs found sorted by the same order, as matches() leaves it. With the mark on the
    // second of three matches, the result is 1, or 2 when past is set.
    const auto first = std::partition_point(found.begin(), found.end(), [&](int m) {
        return past ? !readsBefore(mark.box, mark.cell, boxOf(boxes, m), m)
                    : readsBefore(boxOf(boxes, m), m, mark.box, mark.cell);
    });
    return static_cast<size_t>(first - found.begin());
}

FindPlace MethodSearch::type(App& app, std::string_view query) {
    // Tested before the query is replaced, so the start stays put while the query grows, instead
    // of following the match last gone to.
    if (foldedQuery_.empty())
        beginAtSelection(app);
    foldedQuery_ = foldedCase(query);
    const std::vector<int> found = matches(app);
    if (found.empty())
        return {};
    const size_t k = firstFrom(app, found, begin_, false);
    return goTo(app, found, k == found.size() ? 0 : k);
}

FindPlace MethodSearch::step(App& app, bool forward) {
    const std::vector<int> found = matches(app);
    if (found.empty())
        return {};
    // From the selected cell, or, with none, from where the search began.
    Mark from = selectionMark(app);
    if (from.beforeAll)
        from = begin_;
    const size_t k = firstFrom(app, found, from, forward);
    if (forward)
        return goTo(app, found, k == found.size() ? 0 : k);
    // Going back, k is the first match at or after the mark, so the one before it is k - 1; from
    // the first of three matches, k is 0 and the result is index 2.
    return goTo(app, found, k == 0 ? found.size() - 1 : k - 1);
}

FindPlace MethodSearch::placeNow(const App& app) {
    const std::vector<int> found = matches(app);
    const int selected = app.state.selectedCell;
    const auto at = std::find(found.begin(), found.end(), selected);
    const int current = at == found.end() ? 0 : static_cast<int>(at - found.begin()) + 1;
    return {current, static_cast<int>(found.size())};
}

} // namespace virlo
