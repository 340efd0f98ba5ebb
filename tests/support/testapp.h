// A ready App for logic tests: scripted toolkit, fixed metrics, and the program placed in a
// fresh temporary folder so its settings file is its own.
#pragma once

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/app.h"
#include "support/fixedmetrics.h"
#include "support/scriptedtoolkit.h"

namespace virlo::test {

struct TestApp {
    TestApp();
    // Runs start-up with the program in folder() (settings file beside it).
    void start(const std::string& commandLine = "");
    std::string folder() const; // ends with "/"

    QTemporaryDir dir;
    ScriptedToolkit toolkit;
    FixedMetrics metrics;
    std::unique_ptr<App> app;
};

// Contents of a file in the test data folder.
std::string testDataPath(const std::string& name);

} // namespace virlo::test
