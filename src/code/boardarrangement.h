// The board laid out by its links with Graphviz: used methods below their users (dot's layered
// layout), or a multilevel layout with overlap removal above the size dot takes too long for,
// and the cells without links in rows beside them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace virlo {

struct App;

// Above this many linked cells dot takes more than about three seconds on an ordinary machine
// (measured on plans shaped like code, a few uses per method: 0.0 s at 250, ... at ...), and
// sfdp takes over.
inline constexpr int kDotNodeLimit = 2000;

struct CellPosition {
    float x = 0; // positionX and positionY, board units
    float y = 0;
};

struct ArrangeOptions {
    // Told now and then how far the layout has come, of total; may be empty.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // Asked now and then; true gives nullopt at once. May be empty.
    std::function<bool()> cancelled;
    // More linked cells than this are laid out by sfdp instead of dot.
    int dotNodeLimit = kDotNodeLimit;
    // When set, told in Norwegian why a layout failed.
    std::string* failure = nullptr;
};

// A position for every line of itemList, each cell sized by its box as the board draws it at
// zoom 1; cells without a name keep theirs. Nullopt when cancelled or when the layout failed
// (then said in options.failure). Nothing of app changes.
std::optional<std::vector<CellPosition>> arrangedPositions(const App& app,
                                                           const ArrangeOptions& options = {});

// Writes the positions into the cells' records (one undo step when a history is kept, the
// project marked modified) and redraws the board.
void placeCells(App& app, const std::vector<CellPosition>& positions);

} // namespace virlo
