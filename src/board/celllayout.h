// The layout of a cell's texts — its wrap points, width and the widths of its lines — and what
// besides the two texts decides it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

// A line of a layout as it is kept: its range of the text and its width as printed.
struct PrintedLine {
    std::uint32_t begin = 0, end = 0;
    float width = 0;
};

// A big plan keeps a layout for every cell, so the lines of both texts share one allocation.
class CellLayout {
public:
    CellLayout() = default;
    // Null when a text is too long for the ranges kept.
    static std::optional<CellLayout> of(float nameWidth, std::span<const TextLine> nameLines,
                                        std::span<const float> nameWidths,
                                        std::span<const TextLine> descriptionLines,
                                        std::span<const float> descriptionWidths);
    CellLayout(CellLayout&&) noexcept = default;
    CellLayout& operator=(CellLayout&&) noexcept = default;
    CellLayout(const CellLayout& other);
    CellLayout& operator=(const CellLayout& other);

    float nameWidth() const { return nameWidth_; } // the whole name in the name font
    std::span<const PrintedLine> nameLines() const { return {lines_.get(), nameLines_}; }
    std::span<const PrintedLine> descriptionLines() const {
        return {lines_.get() + nameLines_, lineCount_ - nameLines_};
    }

private:
    float nameWidth_ = 0;
    std::uint32_t nameLines_ = 0, lineCount_ = 0;
    std::unique_ptr<PrintedLine[]> lines_;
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

// The layout drawing the cell measures for its texts in the fonts and widths of s, or null for
// texts too long to keep one for (drawing then measures as it prints). Leaves the surface's
// font changed.
std::optional<CellLayout> measureCellLayout(Surface& canvas, const State& s, std::string_view name,
                                            std::string_view description);

} // namespace virlo
