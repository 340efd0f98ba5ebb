// Copying, cutting, pasting and duplicating methods: the selected cells go to the clipboard as
// the plan's own text and as their text summary blocks, and come back as new cells under free
// names, their links among themselves following the names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace virlo {

struct App;
struct MethodsText;

// The project file's layout for the methods on the given lines of itemList: the project's
// header, the methods with their long descriptions, and the links whose two ends both name one
// of them.
std::string methodsProjectText(const App& app, const std::vector<int>& cells);
// Their text summary blocks, as the text summary writes each method, run together.
std::string methodsSummaryText(const App& app, const std::vector<int>& cells);

// Why the methods on those lines cannot be copied, given their project text read back, or
// nullopt when it gives back every field and long description as the store holds them. The
// file format has no escaping, so a text holding one of the file's own marks would not.
std::optional<std::string> copyRefusal(const App& app, const std::vector<int>& cells,
                                       const MethodsText& readBack);

enum class PasteOutcome { Pasted, NotMethods, Broken };

// Reads text as clipboard/methodstext.h says. Methods: every method becomes a new cell, the
// group's smallest positionX and positionY at (x, y) and every cell in its place relative to
// the others; a name taken in the plan, or earlier in the same paste, gets the lowest free
// suffix " (2)", " (3)", ..., counted on from a suffix it has ("A (2)" becomes "A (3)"). Links
// whose two ends are pasted methods follow the new names (when two pasted methods had one
// name, the later, as the board finds names); other links are left out, and a link the plan
// already has is not added again. The pasted cells become the selection, the last of them
// selectedCell, the link selection is cleared, the board is redrawn and the project marked
// modified. NotMethods and Broken change nothing; Broken puts what is wrong in problem.
PasteOutcome pasteProjectText(App& app, std::string_view text, float x, float y,
                              std::string* problem = nullptr);

// The selected methods to the clipboard, as the program's own type and as plain text. Nothing
// selected: nothing happens. Methods whose texts would not come back are not copied; a message
// says why.
void copyMethods(App& app);
// Copies, then removes the selected cells without asking (undo brings them back). Nothing is
// removed when nothing could be copied.
void cutMethods(App& app);
// The clipboard's project text, or else its plain text, pasted at the pointer's last place on
// the board. No methods in it: a beep. Broken methods: a beep and a message; nothing pasted.
void pasteMethods(App& app);
// The selected methods pasted again 20 board units right of and below their own places, by the
// same path as a paste; the clipboard is not touched.
void duplicateMethods(App& app);

} // namespace virlo
