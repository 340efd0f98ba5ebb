// What the overview of the whole board shows: plain copies of every cell's and link's drawn box
// and look, brought up to date from the lists, and what changed since the last look (the board
// areas to draw again, or the whole board), so the overview redraws only those.
#pragma once

#include <cstdint>
#include <vector>

#include "board/parsedboxes.h"

namespace virlo {

struct App;

struct OverviewCell {
    Box box;                  // as last drawn on the board
    std::int32_t color = 0;   // cellColor
    std::int16_t pattern = 0; // cellFillStyle
    bool named = false;       // a cell without a name is not drawn
    bool selected = false;
    // Whether the board shows it: named and drawn in a box with an inside.
    bool shown() const { return named && box.x1 < box.x2 && box.y1 < box.y2; }
};

struct OverviewLink {
    Box box; // from (x1, y1) to (x2, y2)
    bool selected = false;
    // Until it is first drawn a link holds a box of zeros, and one whose cell is gone holds
    // none.
    bool shown() const { return box.x1 != 0 || box.y1 != 0 || box.x2 != 0 || box.y2 != 0; }
};

// What a look found: nothing, areas of the board to draw again, the whole board, and whether
// the part the main window shows moved.
struct OverviewUpdate {
    bool whole = false;
    std::vector<Box> areas; // in board units, x1 <= x2, y1 <= y2; empty when whole
    bool viewMoved = false;
    bool redraws() const { return whole || !areas.empty(); }
};

class OverviewContent {
public:
    // Brings the copies up to date with the board as last drawn and tells what changed since
    // the last look. The whole board changes at the first look, when its size or scale
    // changed, when none of the cells or links looked at last remains (a new or opened plan),
    // or when too much changed for drawing areas to pay.
    OverviewUpdate follow(const App& app);
    // The next look draws the whole board again.
    void forget() { looked_ = false; }

    // Parallel to itemList and linkList as they stood at the last look.
    const std::vector<OverviewCell>& cells() const { return cells_; }
    const std::vector<OverviewLink>& links() const { return links_; }
    // The board (from its origin to its extent) and every cell shown beyond it.
    Box extent() const { return extent_; }
    // The part of the board the main window shows.
    Box shownArea() const { return shown_; }
    // The height of a cell's name line, in board units.
    float nameHeight() const { return nameHeight_; }

private:
    // What says whether anything can have changed since the last look.
    struct Versions {
        std::uint64_t items = 0, sizes = 0, links = 0, linkSizes = 0;
        int selectedCell = -1, selectedLink = -1;
        std::vector<int> alsoSelected;
        float unitLength = 0, zoom = 0, width = 0, height = 0;
        bool operator==(const Versions&) const = default;
    };
    static Versions versionsOf(const App& app);

    // Each brings its copies up to date and tells whether any copy was kept.
    bool followCells(const App& app, OverviewUpdate& update);
    bool followLinks(const App& app, OverviewUpdate& update);
    Box extentOf(const App& app) const;

    bool looked_ = false;
    Versions versions_;
    std::vector<OverviewCell> cells_;
    std::vector<std::uint64_t> cellStamps_; // of the itemList lines they were read from
    std::vector<OverviewLink> links_;
    std::vector<std::uint64_t> linkStamps_; // of the linkList lines
    Box extent_, shown_;
    float nameHeight_ = 0;
};

} // namespace virlo
