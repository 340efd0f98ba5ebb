// The program as the fuzz targets drive it: the core with the scripted toolkit and exact
// metrics, started as start-up starts it, with its settings file in a private folder.
#pragma once

#include <cstdlib>
#include <memory>

#include "app/app.h"
#include "support/fixedmetrics.h"
#include "support/scriptedtoolkit.h"

namespace virlo::fuzz {

struct FuzzApp {
    FuzzApp();
    test::ScriptedToolkit toolkit;
    test::FixedMetrics metrics;
    std::unique_ptr<App> app;
};

// Stops the run with the broken invariant on standard error; libFuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

} // namespace virlo::fuzz
