/*
 * Wraps and measures a cell's two texts and packs the result into an array that can be kept.
 * measureCellLayout finds the width of the whole name, derives the wrap width from it, and wraps
 * both texts to that width, each in its own font. CellLayout::of then stores the lines of both
 * back to back, so one count is enough to tell where the description begins.
 */
#include "board/celllayout.h"

#include <algorithm>
#include <limits>

#include "app/app.h"
#include "board/textwrap.h"

namespace virlo {

void setCellNameFont(Surface& canvas, const State& s) {
    canvas.setBold(true);
    canvas.setFontSize(s.nameFontSize * s.zoomFactor);
}

void setCellDescriptionFont(Surface& canvas, const State& s) {
    canvas.setBold(false);
    canvas.setFontSize(s.infoFontSize * s.zoomFactor);
}

// Clamps the name's width to the two limits: with limits 80 and 200, a name 50 wide gives 80, one
// of 120 gives 120 and one of 260 gives 200.
float cellWidthFor(const State& s, float nameWidth) {
    float w = nameWidth > s.minimumCellWidth ? nameWidth : s.minimumCellWidth;
    if (nameWidth > s.maximumCellWidth)
        w = s.maximumCellWidth;
    return w;
}

LayoutContext cellLayoutContext(const App& app) {
    const State& s = app.state;
    return {app.canvas.fontName(),
            s.nameFontSize * s.zoomFactor,
            s.infoFontSize * s.zoomFactor,
            app.canvas.unitLength(),
            s.minimumCellWidth,
            s.maximumCellWidth};
}

std::optional<CellLayout> CellLayout::of(float nameWidth, std::span<const TextLine> nameLines,
                                         std::span<const float> nameWidths,
                                         std::span<const TextLine> descriptionLines,
                                         std::span<const float> descriptionWidths) {
    constexpr size_t kMost = std::numeric_limits<std::uint32_t>::max();
    const size_t count = nameLines.size() + descriptionLines.size();
    // Only the last line's end is tested, which covers the earlier ones as long as the lines come
    // in text order. An empty text has no lines and fits.
    const auto fits = [&](std::span<const TextLine> lines) {
        return lines.empty() || lines.back().end <= kMost;
    };
    if (count > kMost || !fits(nameLines) || !fits(descriptionLines))
        return std::nullopt;
    CellLayout layout;
    layout.nameWidth_ = nameWidth;
    layout.nameLines_ = static_cast<std::uint32_t>(nameLines.size());
    layout.lineCount_ = static_cast<std::uint32_t>(count);
    layout.lines_ = std::make_unique_for_overwrite<PrintedLine[]>(count);
    PrintedLine* out = layout.lines_.get();
    const auto pack = [&](std::span<const TextLine> lines, std::span<const float> widths) {
        for (size_t k = 0; k < lines.size(); ++k)
            *out++ = {static_cast<std::uint32_t>(lines[k].begin),
                      static_cast<std::uint32_t>(lines[k].end), widths[k]};
    };
    // The output pointer runs on from one call to the next, so the name must go first: 2 name
    // lines and 3 description lines fill entries 0 to 1 and 2 to 4, the split that
    // descriptionLines() relies on. Each line needs a width at the same index.
    pack(nameLines, nameWidths);
    pack(descriptionLines, descriptionWidths);
    return layout;
}

CellLayout::CellLayout(const CellLayout& other)
    : nameWidth_(other.nameWidth_), nameLines_(other.nameLines_), lineCount_(other.lineCount_) {
    // The array has a single owner, so a copy gets its own. A default-constructed layout has no
    // array, and neither does its copy.
    if (other.lines_) {
        lines_ = std::make_unique_for_overwrite<PrintedLine[]>(lineCount_);
        std::copy_n(other.lines_.get(), lineCount_, lines_.get());
    }
}

CellLayout& CellLayout::operator=(const CellLayout& other) {
    // The copy is complete before it is moved in, so a failed allocation leaves this layout as it
    // was.
    if (this != &other)
        *this = CellLayout(other);
    return *this;
}

namespace {

std::vector<float> lineWidths(const Surface& canvas, std::string_view text,
                              const std::vector<TextLine>& lines) {
    std::vector<float> widths;
    widths.reserve(lines.size());
    for (const TextLine& line : lines)
        widths.push_back(canvas.textWidth(text.substr(line.begin, line.end - line.begin)));
    return widths;
}

} // namespace

std::optional<CellLayout> measureCellLayout(Surface& canvas, const State& s, std::string_view name,
                                            std::string_view description) {
    // Widths are taken in the font set on the surface, so all measuring of the name must be done
    // before the description's font is set.
    setCellNameFont(canvas, s);
    const float nameWidth = canvas.textWidth(name);
    const float w = cellWidthFor(s, nameWidth);
    const std::vector<TextLine> nameLines = wrapLines(canvas, name, w);
    const std::vector<float> nameWidths = lineWidths(canvas, name, nameLines);
    setCellDescriptionFont(canvas, s);
    const std::vector<TextLine> descriptionLines = wrapLines(canvas, description, w);
    const std::vector<float> descriptionWidths = lineWidths(canvas, description, descriptionLines);
    return CellLayout::of(nameWidth, nameLines, nameWidths, descriptionLines, descriptionWidths);
}

} // namespace virlo
