#include "cli/headlessapp.h"

#include "startup/startup.h"

namespace virlo {

HeadlessApp::HeadlessApp(const std::string& programPath) : app(toolkit, metrics) {
    // Its own arguments are options, not a plan; its settings are where the program keeps them.
    startBoard(app, startupEnvironment(programPath, 0, nullptr));
}

} // namespace virlo
