// The layout of a cell's texts — its wrap points, width and the widths of its lines — and what
// besides the two texts decides it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace virlo {

struct App;
struct State;
class Surface;

// One line of a wrapped text: the range [begin, end) of the text.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
};

struct CellLayout {
    float nameWidth = 0; // the whole name in the name font
    std::vector<TextLine> nameLines, descriptionLines;
    // The width of each line as printed, in the font of its text.
    std::vector<float> nameWidths, descriptionWidths;
};

// Everything besides the two texts that a layout depends on.
struct LayoutContext {
    std::string fontName;
    float nameFontSize = 0; // points, zoom applied
    float infoFontSize = 0;
    float unitLength = 0; // window units per board unit
    float minimumCellWidth = 0;
    float maximumCellWidth = 0;
    bool operator==(const LayoutContext&) const = default;
};

// The fonts of a cell's name and of its summary, in the sizes and zoom of s.
void setCellNameFont(Surface& canvas, const State& s);
void setCellDescriptionFont(Surface& canvas, const State& s);
// The width a cell's texts wrap to, from the width of its whole name.
float cellWidthFor(const State& s, float nameWidth);

// The context the board's cells are laid out in now.
LayoutContext cellLayoutContext(const App& app);

// The layout drawing the cell measures for its texts in the fonts and widths of s. Leaves the
// surface's font changed.
CellLayout measureCellLayout(Surface& canvas, const State& s, std::string_view name,
                             std::string_view description);

} // namespace virlo
