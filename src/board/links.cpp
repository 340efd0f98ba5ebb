#include "board/links.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/hittest.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"

namespace virlo {

int linkDirection(float ax, float ay, float bx, float by) {
    const float dx = std::fabs(ax - bx);
    const float dy = std::fabs(ay - by);
    if (dx > dy)
        return bx > ax ? 1 : 3;
    // Vertical, and so is an exact diagonal; equal centres count as "above".
    return by > ay ? 2 : 0;
}

namespace {

template <class Lookup> LinkEnds endsOf(const std::string& record, Lookup lastItemNamed) {
    const std::string_view sourceName = tagValueIn(record, "linkSource");
    const std::string_view targetName = tagValueIn(record, "linkTarget");
    if (sourceName.empty() || targetName.empty())
        return {false, -1, -1};
    // With two cells of one name, the later one in itemList is the one linked.
    return {true, lastItemNamed(sourceName), lastItemNamed(targetName)};
}

} // namespace

LinkEnds linkEnds(const App& app, int j) {
    return endsOf(app.store.linkList.line(j),
                  [&](std::string_view name) { return app.store.lastItemIndexNamed(name); });
}

LinkEnds linkEndsOnThreads(const App& app, int j) {
    return endsOf(app.store.linkList.line(j), [&](std::string_view name) {
        return app.store.lastItemIndexNamedOnThreads(name);
    });
}

void drawLinks(App& app, int j) {
    drawLinks(app, j, linkEnds(app, j));
}

void drawLinks(App& app, int j, const LinkEnds& ends) {
    if (!ends.named)
        return;
    Store& store = app.store;
    if (ends.source < 0 || ends.target < 0) {
        // The cell is gone: the link is emptied here and removed at the end of the redraw.
        store.linkList.replace(j, "");
        store.linkSizeList.replace(j, "");
        app.canvas.setPenColor(kBlack);
        return;
    }
    // The parsed copies are brought up to date once after the cells of a redraw, not per link.
    std::string box;
    drawLinkOn(app.canvas, drawnCellBox(app, ends.source), drawnCellBox(app, ends.target),
               store.itemList.line(ends.source), j == app.state.selectedLink, box);
    store.linkSizeList.replace(j, std::move(box));
}

void drawLinkOn(Surface& canvas, const Box& s, const Box& t, std::string_view sourceRecord,
                bool selected, std::string& box) {
    if (selected)
        canvas.setPenColor(kRed);
    const int penWidth = canvas.penWidth();
    canvas.setPenStyle(PenStyle::Dashed);
    canvas.setPenWidth(1);

    const float tcx = (t.x2 - t.x1) / 2 + t.x1;
    const float tcy = (t.y2 - t.y1) / 2 + t.y1;
    const float scx = (s.x2 - s.x1) / 2 + s.x1;
    const float scy = (s.y2 - s.y1) / 2 + s.y1;
    struct {
        float sx, sy, tx, ty;
    } e{};
    switch (linkDirection(scx, scy, tcx, tcy)) {
    case 0:
        e = {scx, s.y1, tcx, t.y2};
        break;
    case 1:
        e = {s.x2, scy, t.x1, tcy};
        break;
    case 2:
        e = {scx, s.y2, tcx, t.y1};
        break;
    default:
        e = {s.x1, scy, t.x2, tcy};
        break;
    }
    box = makeBoxRecord(numberText(e.sx), numberText(e.sy), numberText(e.tx), numberText(e.ty));
    canvas.line(e.sx, e.sy, e.tx, e.ty);

    // The dot at the used cell wears the using cell's colour and pattern.
    const int fillPattern = canvas.fillPattern();
    const std::int32_t fillColor = canvas.fillColor();
    canvas.setFillColor(roundToInt32(numberValue(tagValueIn(sourceRecord, "cellColor"))));
    canvas.setFillPattern(roundToInt16(numberValue(tagValueIn(sourceRecord, "cellFillStyle"))));
    canvas.circle(e.tx, e.ty, 1);

    canvas.setFillPattern(fillPattern);
    canvas.setFillColor(fillColor);
    canvas.setPenWidth(penWidth);
    leaveAsLinkDrawingDoes(canvas);
}

void leaveAsLinkDrawingDoes(Surface& canvas) {
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColor(kBlack);
}

void purgeEmptyLinks(App& app) {
    TextList& links = app.store.linkList;
    TextList& boxes = app.store.linkSizeList;
    const int count = links.count();
    int firstEmpty = 0;
    while (firstEmpty < count && !links.line(firstEmpty).empty())
        ++firstEmpty;
    if (firstEmpty == count)
        return;

    // An index that now names another link, or lies past the end, must not stay selected.
    int& selected = app.state.selectedLink;
    if (selected >= firstEmpty)
        selected = -1;

    // One pass instead of a removal per line: removing lines one by one from the middle of a
    // long list would move its tail once for every emptied link. Lines of linkSizeList past
    // the end of linkList have no link and are left as they are.
    std::vector<bool> emptied(static_cast<size_t>(count));
    for (int i = firstEmpty; i < count; ++i)
        emptied[static_cast<size_t>(i)] = links.line(i).empty();
    links.removeMarked(emptied);
    boxes.removeMarked(emptied);
}

} // namespace virlo
