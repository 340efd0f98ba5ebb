// The board laid out by its links with Graphviz: used methods below their users (dot's layered
// layout), or a multilevel layout with overlap removal above the size dot takes too long for,
// and the cells without links in rows beside them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace virlo {

struct App;

struct CellPosition {
    float x = 0; // positionX and positionY, board units
    float y = 0;
};

struct ArrangeOptions {
    // Told now and then how far the layout has come, of total; may be empty.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // Asked now and then; true gives nullopt at once. May be empty.
    std::function<bool()> cancelled;
};

// A position for every line of itemList, each cell sized by its box as the board draws it.
// Nullopt when cancelled. Nothing of app changes.
std::optional<std::vector<CellPosition>> arrangedPositions(const App& app,
                                                           const ArrangeOptions& options = {});

// Writes the positions into the cells' records (one undo step when a history is kept, the
// project marked modified) and redraws the board.
void placeCells(App& app, const std::vector<CellPosition>& positions);

} // namespace virlo
