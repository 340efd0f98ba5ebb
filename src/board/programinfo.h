// The project information dialog's work apart from its window: the project's name and
// description go into its fields when it opens and come back from them when it closes.
#pragma once

#include <optional>
#include <string>

namespace virlo {

struct App;

// Line breaks in the description are CR LF, as a project file brings them.
struct ProgramTexts {
    std::string name;
    std::string description;
};

// The dialog opens: the main window is disabled, and the fields show the project's texts.
ProgramTexts programInfoOpened(App& app);
// OK or the close box. There is no cancel: what the fields hold becomes the project's name and
// description, the main window takes input again with the board focused, and the project
// counts as changed, also when nothing was typed. A text holding one of the file's own tags
// cannot be stored: the beep sounds, nothing changes and the message for the dialog comes back.
std::optional<std::string> programInfoClosed(App& app, ProgramTexts texts);

} // namespace virlo
