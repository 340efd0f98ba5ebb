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
};

void startUp(App& app, const StartupEnvironment& environment);
// The part of start-up before any project is opened: the state's defaults, the settings file
// and the board's scale. The exporter starts with this alone, asking nothing of anyone.
void startBoard(App& app, const StartupEnvironment& environment);

} // namespace virlo
