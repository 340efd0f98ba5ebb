// Opening the project file named on the command line, the last step of start-up. Any failure
// there is shown as "Gale parametre" and ends the program.
#pragma once

namespace virlo {

struct App;

// Opens the file named by commandLine, without its surrounding double quotes, when there is
// one; a relative name is the working folder's. The file becomes the current project file.
void openCommandLineFile(App& app);

} // namespace virlo
