// The text summary: for every method its name, summary, the methods it uses and that use it,
// and its procedure text, as plain text for a file or the clipboard. Nothing in it is escaped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace virlo {

struct App;
class LinkedNames;

// The block of the method on line i of itemList; every line ends in CR LF.
std::string buildMethodText(const App& app, int i);
std::string buildMethodText(const App& app, int i, const LinkedNames& links);

// The blocks of the methods on the given lines of itemList, in the order given, run together
// with nothing between them.
std::string methodBlocks(const App& app, const std::vector<int>& cells);

// The text of "Lagre som tekst": every block followed by one more CR LF.
std::string textSummary(const App& app);
// The same text handed over a method at a time, so a big plan's summary can be written as it
// is made; every part ends at a line end.
using TextPart = std::function<void(std::string_view)>;
void textSummaryInParts(const App& app, const TextPart& part);

// Ctrl+T: the blocks of all methods run together on the clipboard; nothing when the plan is
// empty.
void copySchemeText(App& app);
// "Lagre som tekst": every block followed by one more CR LF, in a file the user names.
void saveText(App& app);

} // namespace virlo
