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

// Above this many linked cells sfdp takes over from dot. Measured with bench/code/layoutbench
// on plans shaped like code (files of twelve methods in eight layers, one to three uses each),
// seconds for dot / sfdp: 250 cells 0.1 / 0.2, 500 0.3 / 0.6, 1000 0.8–1.3 / 1.1–1.8, 1500
// 3.2–3.4 / 2.0–2.5, 2000 2.8–6.3 / 2.3–5.6, 3000 14.5–18 / 8.2–8.3, 4000 21–27 / 10–16,
// 6000 58 / 25, 8000 – / 40. Past 2000 dot takes well over three seconds, and sfdp about half
// of dot's time. The program's own src/ as a plan (about 1500 methods and 2700 links) takes dot
// 1.1–1.8 s.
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
