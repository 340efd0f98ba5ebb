// What must hold of the program after every command, whatever the input: the parallel lists in
// step, selections none or inside their list, and after a redraw no link naming a missing
// method. Header-only and free of Qt, so the fuzz targets share it with the tests.
#pragma once

#include <string>

#include "app/app.h"
#include "core/codec.h"

namespace virlo::test {

// The first invariant broken, or the empty text.
inline std::string brokenInvariant(const App& app, bool afterRedraw) {
    const Store& store = app.store;
    const State& s = app.state;
    if (store.sizeList.count() != store.itemList.count())
        return "sizeList " + std::to_string(store.sizeList.count()) + " lines, itemList " +
               std::to_string(store.itemList.count());
    if (store.linkSizeList.count() != store.linkList.count())
        return "linkSizeList " + std::to_string(store.linkSizeList.count()) + " lines, linkList " +
               std::to_string(store.linkList.count());
    if (s.selectedCell < -1 || s.selectedCell >= store.itemList.count())
        return "selectedCell " + std::to_string(s.selectedCell);
    if (s.selectedLink < -1 || s.selectedLink >= store.linkList.count())
        return "selectedLink " + std::to_string(s.selectedLink);
    if (afterRedraw)
        for (int j = 0; j < store.linkList.count(); ++j) {
            const std::string& link = store.linkList.line(j);
            // A link without one of its names names no method; the redraw leaves it be.
            const std::string source = getTagValue(link, "linkSource");
            const std::string target = getTagValue(link, "linkTarget");
            if (source.empty() || target.empty())
                continue;
            if (store.lastItemIndexNamed(source) < 0 || store.lastItemIndexNamed(target) < 0)
                return "link " + std::to_string(j) + " names a missing method";
        }
    return {};
}

} // namespace virlo::test
