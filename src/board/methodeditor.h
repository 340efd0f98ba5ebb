// The method editor's work apart from its window: opening it from the board, the cell it edits
// and the texts it starts with, the checks and writes of OK, and what its closing gives back to
// the main window and the board.
#pragma once

#include <optional>
#include <string>

namespace virlo {

struct App;

// The three texts of a method as the editor shows and takes them. Line breaks in the procedure
// are CR LF, as a project file brings them.
struct MethodTexts {
    std::string name;
    std::string summary;
    std::string procedure;
};

// Disables the main window and shows a fresh editor for the selected cell, or for a new method
// when none is selected. Nothing happens while the window layer has no editor.
void openMethodEditor(App& app);
// A double click on the board. The press before it has already selected the cell under the
// pointer or cleared the selection, so the editor opens in the mode that press left.
void canvas_DblClick(App& app);

// The cell the editor works on: the selected cell, or -1 for a new method.
int editedCell(const App& app);
// "Legg til ny metode" for a new method, "Redigere metode" for a cell.
std::string methodEditorTitle(int cell);
// Empty texts for a new method; the cell's name, summary and procedure otherwise.
MethodTexts methodTextsOf(const App& app, int cell);

// OK. When the texts cannot be taken, the beep sounds, nothing is written and the message for
// the error label comes back. Otherwise a new method is added at the pointer's last position in
// the current colour and fill, or the cell is rewritten with its links following its new name;
// the project is marked modified.
std::optional<std::string> acceptMethod(App& app, int cell, const MethodTexts& texts);

// The editor has gone, by OK (accepted) or by cancel: the main window takes input again with
// the board focused, and an accepted method is drawn.
void methodEditorClosed(App& app, bool accepted);

} // namespace virlo
