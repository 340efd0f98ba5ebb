// One method cell: what its drawing reads of its item record, the plain drawer of a cell on any
// surface, and the plain drawing of a cell on the board, which also writes its box record in
// sizeList and grows the board past it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace virlo {

struct App;
struct State;
struct CellLayout;
class Surface;

// What drawing a cell reads of its item record: the texts are views into the record.
struct CellFields {
    std::int32_t x = 0, y = 0;
    std::string_view name, description;
    std::int32_t color = 0;
    int pattern = 0;
};
CellFields cellFieldsOf(std::string_view record);

// How a drawing of a cell grew the board, and whether it drew a box: what putting the same
// drawing on the board again must do again.
struct CellGrowth {
    std::int32_t x = 0, y = 0; // the cell's position
    bool boxed = false;        // false for a cell without a name
    float right = 0, bottom = 0;
};

// Draws a cell on any surface, as the board's cell whose layer key is layer, in the fonts and
// widths of s: from layout, or measured as it is drawn when layout is null. Writes the box
// record to box when it draws a box. Nothing else is grown or written.
CellGrowth drawCellOn(Surface& canvas, const State& s, const CellFields& cell,
                      const CellLayout* layout, bool selected, std::uint64_t layer,
                      std::string& box);

// Draws cell i on the board and writes line i of sizeList, growing the board past it; a cell
// with an empty name draws nothing. Its layout is the one kept for its texts, or the one given.
CellGrowth drawCell(App& app, int i);
CellGrowth drawCell(App& app, int i, const CellLayout* layout);

// Grows the board past a cell as its drawing did.
void growSurfaceAsCell(App& app, const CellGrowth& growth);
// Puts the pen, fill and font as every drawn cell leaves them, the pen's width and style aside.
void leaveAsCellDrawingDoes(Surface& canvas, const State& s);

} // namespace virlo
