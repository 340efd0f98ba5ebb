// The settings file virlo.cfg as the running program uses it (reading it, writing the default
// one when it is missing or empty), and the board look that start-up and a new project reset.
#pragma once

#include <string>

#include "core/config.h"

namespace virlo {

struct App;

// Sets the seven settings from the settings file, writing the default file first when it is
// missing or empty. Falls back to the user's configuration folder, then to the built-in
// defaults (said once on standard error).
void readConfig(App& app);
// Where the settings file is: beside the program, unless the program is installed and has
// none beside it; an installed program keeps them in the user's configuration folder.
std::string settingsPathFor(const std::string& programDirectory, bool installed);
// Writes the default file at path; false when it cannot be written.
bool writeDefaultConfig(const std::string& path);

void applySettings(App& app, const Settings& settings);

// What start-up and a new project both reset: pen width 1, the font Arial, no selection,
// white and solid for the next cell.
void resetBoardLook(App& app);
// The board as large as the main window's client area.
void fitBoardToWindow(App& app);

} // namespace virlo
