// The running program's one object: the application state, the document store, the board's
// drawing surface and the window toolkit. Every procedure takes it explicitly.
#pragma once

#include "core/state.h"
#include "core/store.h"
#include "platform/surface.h"
#include "platform/toolkit.h"

namespace virlo {

struct App {
    App(Toolkit& toolkit, const TextMetrics& metrics) : toolkit(toolkit), canvas(metrics) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Toolkit& toolkit;
    State state;
    Store store;
    Surface canvas;

    // The settings file could be neither read nor written; said once per run.
    bool settingsFallbackReported = false;
};

} // namespace virlo
