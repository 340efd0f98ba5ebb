// The redraw engine: the redraw cycle (clear, cells, links, cells again when doubleDraw is on,
// then the links whose cells are gone are removed) and what it keeps between redraws to make it
// fast: each cell's layout, the last redraw's drawings to reuse, the cells of a board drawn
// afresh drawn ahead on threads, and the parsed copies of the box records. Whatever it keeps,
// the picture, its order, every box record and every pixel are those of drawing everything
// afresh: that is its contract, and the options below only change how fast it is.
//
// This is the one header of board/redraw/ that the rest of the program includes.
#pragma once

#include <cstddef>
#include <string_view>

namespace virlo {

struct App;
struct CellLayout;
class ParsedBoxes;

struct RedrawOptions {
    // A redraw moves the operations of the last one's unchanged drawings back into the picture.
    bool reuseDrawings = true;
    // Cells keep their layouts between drawings; off, every drawing measures afresh.
    bool keepLayouts = true;
    // A cell's drawing that wholly hides its drawing before covers it, so that repaints pass
    // the hidden one by.
    bool coverLayers = true;
    // Threads in all, the redraw's own among them, for measuring layouts and drawing a board
    // afresh ahead of the redraw: 0 as many as this process may run at once, at most eight; 1
    // none besides the redraw's own.
    unsigned threads = 0;
    // Below this many cells, starting threads costs more than it saves.
    int threadsFromCells = 1000;
};

void redrawAll(App& app);

const RedrawOptions& redrawOptions(const App& app);
// Taking a switch off lets go of what it kept.
void setRedrawOptions(App& app, const RedrawOptions& options);

// The layout of a cell's texts for drawing it on the board: the one kept, else measured now and
// kept; null when layouts are not kept. Measuring leaves the board's font changed.
const CellLayout* keptCellLayout(App& app, std::string_view name, std::string_view description);
// Measures the layouts of the cells that have none kept, on the options' threads, so that the
// drawing after it measures nothing; only on boards big enough for threads to pay. The layouts
// are those drawing would measure, whatever the number of threads.
void measureCellLayouts(App& app);
// How many layouts are kept.
size_t keptLayoutCount(const App& app);

// The parsed copies of sizeList and of linkSizeList that hit testing and the links read.
ParsedBoxes& parsedCellBoxes(const App& app);
ParsedBoxes& parsedLinkBoxes(const App& app);

} // namespace virlo
