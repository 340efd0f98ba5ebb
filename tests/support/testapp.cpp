/*
 * Builds an App on the fixture's own members; start-up runs only when start() is called.
 */
#include "support/testapp.h"

#include <cstdlib>

#include "startup/startup.h"

namespace virlo::test {

// Declared before app, toolkit and metrics are built first and destroyed last.
TestApp::TestApp() : app(std::make_unique<App>(toolkit, metrics)) {}

std::string TestApp::folder() const {
    return dir.path().toStdString() + "/";
}

void TestApp::start(const std::string& commandLine) {
    StartupEnvironment env;
    env.programPath = folder() + "virlo";
    env.commandLine = commandLine;
    startUp(*app, env);
}

// When VIRLO_TEST_DATA is unset, "a.txt" gives "tests/data/a.txt", relative to the working
// directory.
std::string testDataPath(const std::string& name) {
    const char* base = std::getenv("VIRLO_TEST_DATA");
    return std::string(base ? base : "tests/data") + "/" + name;
}

} // namespace virlo::test
