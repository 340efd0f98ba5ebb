#include "board/celllayout.h"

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

CellLayout measureCellLayout(Surface& canvas, const State& s, std::string_view name,
                             std::string_view description) {
    CellLayout layout;
    setCellNameFont(canvas, s);
    layout.nameWidth = canvas.textWidth(name);
    const float w = cellWidthFor(s, layout.nameWidth);
    layout.nameLines = wrapLines(canvas, name, w);
    layout.nameWidths = lineWidths(canvas, name, layout.nameLines);
    setCellDescriptionFont(canvas, s);
    layout.descriptionLines = wrapLines(canvas, description, w);
    layout.descriptionWidths = lineWidths(canvas, description, layout.descriptionLines);
    return layout;
}

} // namespace virlo
