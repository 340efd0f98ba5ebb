// What the command-line tools do before anything else: Qt's own warnings kept from the user,
// who is told what went wrong in the tool's words, and a Gui application without a screen.
#pragma once

#include <string>
#include <vector>

namespace virlo {

// Before the application is made.
void startWithoutScreen();

// The arguments after the program's name.
std::vector<std::string> argumentsOf(int argc, char** argv);

} // namespace virlo
