// Everything the redraw engine keeps for one board between redraws, owned by the App.
#pragma once

#include "board/parsedboxes.h"
#include "board/redraw/keptlayouts.h"
#include "board/redraw/redraw.h"
#include "board/redraw/redrawmemory.h"

namespace virlo {

class RedrawEngine {
public:
    RedrawOptions options;
    // The parsed copies of sizeList and linkSizeList.
    ParsedBoxes cellBoxes, linkBoxes;
    // What the last redraw drew.
    RedrawMemory memory;

    // The layouts kept, or null when layouts are not kept.
    CellLayouts* keptLayouts() { return options.keepLayouts ? &layouts_ : nullptr; }
    const CellLayouts* keptLayouts() const { return options.keepLayouts ? &layouts_ : nullptr; }
    void dropLayouts() { layouts_.clear(); }

private:
    CellLayouts layouts_;
};

// The board's engine, made on first use.
RedrawEngine& redrawEngine(const App& app);

} // namespace virlo
