// The running program's one object: the application state, the document store, the board's
// drawing surface and the window toolkit. Every procedure takes it explicitly.
#pragma once

#include <functional>
#include <memory>

#include "core/state.h"
#include "core/store.h"
#include "core/textfile.h"
#include "platform/surface.h"
#include "platform/toolkit.h"

namespace virlo {

struct BoxCache;    // parsed copies of the box records, kept by hit testing
class CellLayouts;  // the cells' layouts, kept by cell drawing
class RedrawMemory; // the last redraw's drawings, kept by the redraw cycle

struct App {
    App(Toolkit& toolkit, const TextMetrics& metrics) : toolkit(toolkit), canvas(metrics) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Toolkit& toolkit;
    State state;
    Store store;
    Surface canvas;

    // Secondary windows opened from the board; set by the window layer once they exist.
    struct Windows {
        std::function<void()> openMethodEditor; // fresh, for selectedCell or a new method
        std::function<void()> showMethodInfo;   // of the selected method
    } windows;

    // The current project file as this program last read or wrote it, so that a save can tell
    // when another program has changed it since.
    struct ReadStamp {
        std::string path;
        FileStamp stamp;
    } currentFileStamp;

    // A project file is being opened (see app/openprogress.h).
    bool openingFile = false;

    // The settings file could be neither read nor written; said once per run.
    bool settingsFallbackReported = false;

    // Hit testing's copies of sizeList and linkSizeList, re-read line by line when they change.
    mutable std::shared_ptr<BoxCache> boxCache;
    // The layout of each cell's texts as last measured, made on the first drawing unless
    // cells are to measure on every drawing.
    bool keepCellLayouts = true;
    std::shared_ptr<CellLayouts> cellLayouts;
    // What the last redraw drew, so the next one reuses the drawings that did not change.
    std::shared_ptr<RedrawMemory> redrawMemory;
};

} // namespace virlo
