// Laying out and drawing one method cell: tokens, word wrapping, the cell's box and its record
// in sizeList.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/celllayout.h"

namespace virlo {

struct App;
struct State;
class Surface;

// Tokens end after each space, period and comma; the last token is what follows the last
// break character (empty when the text ends with one). At least one token.
int countTokens(std::string_view text);
// Token n, counted from 1; beyond the count, the last token.
std::string tokenAt(std::string_view text, int n);

// Greedy line filling in the surface's current font from the current x; prints when print is
// set. Returns the board y just below the last line.
float drawWrappedText(App& app, std::string_view text, float width, float y, bool print);

// Draws cell i and writes line i of sizeList; a cell with an empty name draws nothing.
void drawCell(App& app, int i);

// How a drawing of a cell grew the board, and whether it drew a box: what a redraw that reuses
// the drawing's operations must do again.
struct CellGrowth {
    std::int32_t x = 0, y = 0; // the cell's position
    bool boxed = false;        // false for a cell without a name
    float right = 0, bottom = 0;
};
CellGrowth drawCellNoting(App& app, int i);
void growSurfaceAsCell(App& app, const CellGrowth& growth);

// What drawing a cell reads of its item record: the texts are views into the record.
struct CellFields {
    std::int32_t x = 0, y = 0;
    std::string_view name, description;
    std::int32_t color = 0;
    int pattern = 0;
};
CellFields cellFieldsOf(std::string_view record);
// The layout drawing the cell measures for its texts in the fonts and widths of s. Leaves the
// surface's font changed.
CellLayout measureCellLayout(Surface& canvas, const State& s, std::string_view name,
                             std::string_view description);
// Draws a cell on any surface, as the board's cell whose layer key is layer, in the fonts and
// widths of s: from layout, or measured as it is drawn when layout is null. Writes the box
// record to box when it draws a box. The board is not grown and sizeList is not written.
CellGrowth drawCellOn(Surface& canvas, const State& s, const CellFields& cell,
                      const CellLayout* layout, bool selected, std::uint64_t layer,
                      std::string& box);
// The same on the board as cell i, growing it and writing the box record: drawCellNoting with
// the layout already at hand.
CellGrowth drawCellWith(App& app, int i, const CellFields& cell, const CellLayout* layout);
// Puts the pen, fill and font as every drawn cell leaves them, the pen's width and style aside.
void leaveAsCellDrawingDoes(Surface& canvas, const State& s);

// Everything besides a cell's texts that decides how it is drawn: fonts, zoom, unit, widths.
LayoutContext cellLayoutContext(const App& app);

// Whether cells keep their layouts between drawings (the default). Off, every drawing measures
// afresh; the picture and the box records are the same either way.
void setCellLayoutCaching(App& app, bool on);

// Measures the layouts of the cells that have none kept, on this thread and threads - 1 more,
// so the drawing after it measures nothing. The layouts are those drawing would measure,
// whatever the number of threads. Does nothing when layouts are not kept or the text metrics
// cannot be used from other threads.
void measureCellLayouts(App& app, unsigned threads);
// The same on as many threads as the machine runs at once, when the board has enough cells
// without a kept layout (just opened, zoomed, another font) for threads to pay.
void measureCellLayoutsAhead(App& app);

} // namespace virlo
