// Start-up: from the program's path and command line to an idle board. It fills the state with
// its defaults, reads the settings file, sets up the board's scale, offers the work of a
// program that did not end normally and opens the project file named on the command line.
#pragma once

#include <string>

namespace virlo {

struct App;

struct StartupEnvironment {
    std::string programPath; // full path of the running program file
    std::string commandLine; // the arguments, joined by spaces
    // An installed program keeps its settings in the user's configuration folder unless a
    // virlo.cfg lies beside it; one run from its build folder keeps them beside itself.
    bool installed = false;
};

// The environment of the program file at programPath, run with the arguments argv[1] to
// argv[argc - 1]. The arguments are taken as the bytes they are: a file name need not be UTF-8.
StartupEnvironment startupEnvironment(const std::string& programPath, int argc,
                                      const char* const* argv);

void startUp(App& app, const StartupEnvironment& environment);
// The part of start-up before any project is opened: the state's defaults, the settings file
// and the board's scale. The exporter starts with this alone, asking nothing of anyone.
void startBoard(App& app, const StartupEnvironment& environment);

} // namespace virlo
