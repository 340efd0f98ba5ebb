#include "board/cell.h"

#include <limits>

#include "app/app.h"
#include "board/celllayout.h"
#include "board/redraw/redraw.h"
#include "board/textwrap.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"

namespace virlo {
namespace {

// One unit outside the text; kept inside the 32-bit range for positions read from odd files.
int outside(std::int32_t v) {
    return v == std::numeric_limits<std::int32_t>::min() ? v : v - 1;
}

// A cell whose corner, or once its box is known the box's far corner, lies beyond the right or
// bottom edge enlarges the board past it: no cell is cut off at the edge or left wholly beyond
// it, where it could not be seen or clicked. The board unit keeps its length, so the board
// simply gets bigger.
void growSurfacePast(App& app, float right, float bottom) {
    Surface& canvas = app.canvas;
    const float zoom = app.state.zoomFactor;
    if (canvas.width() / zoom < right)
        canvas.setWidth(narrowToFloat(static_cast<double>(zoom) * right + 100));
    if (canvas.height() / zoom < bottom)
        canvas.setHeight(narrowToFloat(static_cast<double>(zoom) * bottom + 50));
}

// The name or the description wrapped to w from y, from the layout when there is one.
float wrapped(Surface& canvas, const CellLayout* layout, bool isName, std::string_view text,
              float w, float y, bool print) {
    if (!layout)
        return wrapText(canvas, text, w, y, print);
    return printLines(canvas, text, isName ? layout->nameLines() : layout->descriptionLines(), y,
                      print);
}

} // namespace

void growSurfaceAsCell(App& app, const CellGrowth& growth) {
    growSurfacePast(app, static_cast<float>(growth.x), static_cast<float>(growth.y));
    if (growth.boxed)
        growSurfacePast(app, growth.right, growth.bottom);
}

CellFields cellFieldsOf(std::string_view record) {
    return {roundToInt32(numberValue(tagValueIn(record, "positionX"))),
            roundToInt32(numberValue(tagValueIn(record, "positionY"))),
            tagValueIn(record, "methodName"),
            tagValueIn(record, "shortDescription"),
            roundToInt32(numberValue(tagValueIn(record, "cellColor"))),
            roundToInt16(numberValue(tagValueIn(record, "cellFillStyle")))};
}

void leaveAsCellDrawingDoes(Surface& canvas, const State& s) {
    canvas.setFillPattern(1);
    canvas.setFillColor(kBlack);
    setCellDescriptionFont(canvas, s);
    canvas.setPenColor(kBlack);
}

CellGrowth drawCellOn(Surface& canvas, const State& s, const CellFields& cell,
                      const CellLayout* layout, bool selected, std::uint64_t layer,
                      std::string& box) {
    setCellNameFont(canvas, s);
    const float nameWidth = layout ? layout->nameWidth() : canvas.textWidth(cell.name);
    setCellDescriptionFont(canvas, s);
    const std::int32_t x = cell.x;
    const std::int32_t y = cell.y;
    if (cell.name.empty())
        return {x, y};

    // Red marks the selection; on a red cell it would not show, so the outline goes dark red.
    // Other cells are drawn in black whatever the pen was left in.
    canvas.setPenColor(selected ? (cell.color == kRed ? kDarkRed : kRed) : kBlack);

    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    canvas.setCurrentPosition(fx, fy);
    const float w = cellWidthFor(s, nameWidth);

    // Layout comes from this measuring pass only; the printing passes follow the same lines.
    setCellNameFont(canvas, s);
    const float nameBottom = wrapped(canvas, layout, true, cell.name, w, fy, false);
    setCellDescriptionFont(canvas, s);
    const float bottom = wrapped(canvas, layout, false, cell.description, w, nameBottom, false);
    const double right = static_cast<double>(x) + static_cast<double>(w) + 1;

    // The cell's drawing is one layer of the picture, so a later drawing that hides it
    // takes its place.
    canvas.picture().beginLayer(layer);
    canvas.setFillPattern(cell.pattern);
    canvas.setFillColor(cell.color);
    canvas.rectangle(fx - 1, fy - 1, fx + w + 1, bottom + 1);
    canvas.setFillPattern(1);
    canvas.setFillColor(kBlack);

    canvas.setCurrentPosition(fx, fy);
    setCellNameFont(canvas, s);
    wrapped(canvas, layout, true, cell.name, w, fy, true);

    canvas.setCurrentPosition(fx, nameBottom);
    setCellDescriptionFont(canvas, s);
    if (!selected)
        canvas.setPenColor(kBlack);
    wrapped(canvas, layout, false, cell.description, w, canvas.currentY(), true);
    canvas.picture().endLayer();

    box = makeBoxRecord(numberText(outside(x)), numberText(outside(y)), numberText(right),
                        numberText(bottom + 1));
    leaveAsCellDrawingDoes(canvas, s);
    return {x, y, true, narrowToFloat(right), bottom + 1};
}

namespace {

CellGrowth drawOnBoard(App& app, int i, const CellFields& cell, const CellLayout* layout) {
    std::string box;
    const CellGrowth growth =
        drawCellOn(app.canvas, app.state, cell, layout, app.state.cellSelected(i),
                   static_cast<std::uint64_t>(i), box);
    growSurfaceAsCell(app, growth);
    if (growth.boxed)
        app.store.sizeList.replace(i, std::move(box));
    return growth;
}

} // namespace

CellGrowth drawCell(App& app, int i, const CellLayout* layout) {
    return drawOnBoard(app, i, cellFieldsOf(app.store.itemList.line(i)), layout);
}

CellGrowth drawCell(App& app, int i) {
    const CellFields cell = cellFieldsOf(app.store.itemList.line(i));
    const CellLayout* layout =
        cell.name.empty() ? nullptr : keptCellLayout(app, cell.name, cell.description);
    return drawOnBoard(app, i, cell, layout);
}

} // namespace virlo
