// The running program's one object: the application state, the document store, the board's
// drawing surface and the window toolkit. Every procedure takes it explicitly.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/store.h"
#include "core/textfile.h"
#include "platform/surface.h"
#include "platform/toolkit.h"

namespace virlo {

class RedrawEngine; // what the board's redraw keeps between redraws (board/redraw/)
class EditHistory;  // the steps undo and redo replay (board/history.h)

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
        std::function<void()> showCellMenu;     // what can be done with the selected cell
        // A comparison of the plan with code as an HTML page in the method information
        // window, whose "Merk i brettet" selects the cells given.
        std::function<void(const std::string& html, const std::vector<int>& cellsToMark)>
            showComparison;
    } windows;

    // The current project file as this program last read or wrote it, so that a save can tell
    // when another program has changed it since.
    struct ReadStamp {
        std::string path;
        FileStamp stamp;
    } currentFileStamp;

    // Told the full path of a plan just opened or saved, for the list of plans used last; set
    // by the window layer, so logic tests keep no list.
    std::function<void(const std::string& path)> planOpenedOrSaved;

    // A project file is being opened (see app/openprogress.h).
    bool openingFile = false;
    // A saved picture is being painted from the board on threads, which read it while the
    // progress window lets events run: nothing may draw on the board until it is done.
    bool writingPicture = false;

    // The settings file could be neither read nor written; said once per run.
    bool settingsFallbackReported = false;

    // The redraw engine's layouts, drawings and parsed box records, made on first use by the
    // board, whose type it is (so held by a pointer that needs no more than its name here).
    mutable std::shared_ptr<RedrawEngine> redrawEngine;

    // The history of changes, kept by the program once its window is up; the user actions
    // under way, so that only the outermost one ends a step.
    std::shared_ptr<EditHistory> history;
    int actionDepth = 0;
};

} // namespace virlo
