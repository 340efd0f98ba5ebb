// Cells and links for the board editing tests, put into the store as the program's own
// sequences do. A cell gets the box that drawing gives a name of up to four letters with the
// test metrics and the default settings, so a repaint in a test leaves it where it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"

namespace virlo::test {

// Box of a cell drawn at (x, y): 25 units of text width, a name line of 6, a summary line of 4,
// one unit of margin all round.
inline std::string cellBox(int x, int y) {
    return makeBoxRecord(numberText(x - 1), numberText(y - 1), numberText(x + 26),
                         numberText(y + 11));
}

inline int addCell(App& app, const std::string& name, int x, int y, std::int32_t color = kWhite,
                   int fill = 0, const std::string& longDescription = "") {
    Store& s = app.store;
    s.addMethod(makeItemRecord(
                    {numberText(x), numberText(y), name, "", numberText(color), numberText(fill)}),
                longDescription);
    const int i = s.itemList.count() - 1;
    s.sizeList.replace(i, cellBox(x, y));
    return i;
}

// A link as a project file brings it, with the end points it was drawn with.
inline int addLinkRecord(App& app, const std::string& source, const std::string& target,
                         float x1 = 0, float y1 = 0, float x2 = 0, float y2 = 0) {
    app.store.linkList.append(makeLinkRecord(source, target));
    app.store.linkSizeList.append(
        makeBoxRecord(numberText(x1), numberText(y1), numberText(x2), numberText(y2)));
    return app.store.linkList.count() - 1;
}

// Everything an edit can change, to show that a refused or cancelled one changed nothing.
struct Snapshot {
    std::vector<std::string> items, sizes, links, linkSizes, procedures;
    std::int32_t color, fill;
    bool saved;
    explicit Snapshot(const App& a)
        : items(a.store.itemList.lines()), sizes(a.store.sizeList.lines()),
          links(a.store.linkList.lines()), linkSizes(a.store.linkSizeList.lines()),
          color(a.state.currentColor), fill(a.state.currentFillStyle), saved(a.state.isSaved) {
        for (int i = 0; i <= a.store.itemList.count(); ++i)
            procedures.push_back(a.store.getLongDescription(i));
    }
    bool operator==(const Snapshot&) const = default;
};

inline std::string cellField(const App& app, int i, const char* tag) {
    return getTagValue(app.store.itemList.line(i), tag);
}

// The fill rectangles painted since the display list held `from` operations.
inline std::vector<Fill> paintedFills(const App& app, size_t from) {
    std::vector<Fill> fills;
    const auto& ops = app.canvas.displayList();
    for (size_t k = from; k < ops.size(); ++k)
        if (ops[k].kind == DrawKind::Rectangle)
            fills.push_back(ops[k].fill);
    return fills;
}

} // namespace virlo::test
