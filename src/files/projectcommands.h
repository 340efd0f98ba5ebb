// The file menu's commands: new project, open, save, save as and quit, the unsaved-changes
// questions that guard them and the closing of the main window, and the save-file question
// that save as shares with the exports.
#pragma once

#include <string>

#include "core/textfile.h"
#include "platform/toolkit.h"

namespace virlo {

struct App;

// Project files: "Virlo-prosjekter (*.vlp)|*.vlp", extension vlp.
FileType projectFileType();

// What a save came to. A cancelled file dialog is not a failure: the command it guards goes on.
// Failed is also a save the user declined because another program changed the file.
enum class SaveOutcome { Written, Cancelled, Failed };

void newproject_Click(App& app);
// The question a new project asks before it replaces unsaved changes; true when the command may
// go on (a save that fails stops it).
bool mayStartAfresh(App& app);
void openproject_Click(App& app);
// Asks first when another program has changed the current file since it was read or written.
SaveOutcome saveProject_Click(App& app);
SaveOutcome saveProjectAs_Click(App& app);
// Asks the main window to close, which runs mainWindowClosing first.
void exitprogram_Click(App& app);

// The closing question of the main window; false keeps the window open.
bool mainWindowClosing(App& app);

// Asks for a file to write, with the given filter and default pattern ("*.vlp"; the extension
// is the part after "*."). True when one was chosen: currentFileName and currentFileFolder
// then name it. False when the dialog was cancelled, with both unchanged.
bool askSaveFileName(App& app, const std::string& filter, const std::string& defaultPattern);

// Asks for a project file to open and reads it; it becomes the current project file. False
// when the dialog was cancelled or the file could not be read (nothing has changed then).
bool openProjectDialog(App& app);
// Reads the project file at fullPath, which then becomes the current project file; a file
// that cannot be read is said and changes nothing (false).
bool openProjectFile(App& app, const std::string& fullPath);
// The plan at fullPath, read just now with stamp taken before the read, becomes the current
// project file: "Lagre" writes it back in place, asking first when another program wrote it
// since. Like every plan saved, it is told to app.planOpenedOrSaved.
void becomeCurrentProjectFile(App& app, const std::string& fullPath, const FileStamp& stamp);

// A project file dropped on the main window: opened as "Åpne" opens the chosen file, after
// the same unsaved-changes question.
void openDroppedProject(App& app, const std::string& fullPath);

} // namespace virlo
