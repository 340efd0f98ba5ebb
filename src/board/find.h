// Finding methods by their texts, as the find bar does: the matches of a query in reading
// order, going to the first one as the query is typed, and stepping to the next or previous one
// round the board.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/findindex.h"
#include "board/parsedboxes.h"

namespace virlo {

struct App;

// Where a search stands: the place of the match gone to among all of them (1 for the first, 0
// when none), and how many there are.
struct FindPlace {
    int current = 0;
    int count = 0;
    bool operator==(const FindPlace&) const = default;
};

class MethodSearch {
public:
    // The search begins at the selected cell: typing goes to the first match at or after it.
    // A query typed into an empty field begins it there again. The texts of a plan not searched
    // before are folded now, so that the first keystroke only searches.
    void beginAtSelection(const App& app);
    // The query as typed so far, matched against names, summaries and procedures whatever
    // their case: goes to the first match at or after where the search began, wrapping round.
    FindPlace type(App& app, std::string_view query);
    // Goes to the match after the selected cell in reading order (before it for previous),
    // from the first one again after the last.
    FindPlace next(App& app) { return step(app, true); }
    FindPlace previous(App& app) { return step(app, false); }
    // The matches as the plan stands, and the selected cell's place among them, moving nothing.
    FindPlace placeNow(const App& app);
    bool hasQuery() const { return !foldedQuery_.empty(); }
    // Every cell the query matches, in reading order.
    std::vector<int> matches(const App& app);

private:
    // A point in reading order: a cell's box and index, or before every cell.
    struct Mark {
        bool beforeAll = true;
        Box box;
        int cell = -1;
    };
    Mark selectionMark(const App& app) const;
    // Where the matches from the mark on begin: the first that does not read before it, or, past
    // it, the first that reads after it; found.size() for none.
    static size_t firstFrom(const App& app, const std::vector<int>& found, const Mark& mark,
                            bool past);
    FindPlace step(App& app, bool forward);

    FindIndex index_;
    std::string foldedQuery_;
    Mark begin_;
};

} // namespace virlo
