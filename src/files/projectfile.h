// The project file (.vlp): the writer that lays the store out as tagged text, and the scanner
// that reads such a text back into the store. The file looks like XML but is not: nothing is
// escaped, and the item and link records are written into it as they stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/textbuffer.h"
#include "files/projectscan.h"

namespace virlo {

struct App;

// The record from its first "<" to its last ">", both included; empty when it has no tag.
std::string_view trimmedRecord(std::string_view record);

// The whole file text (UTF-8, lines ended by CR LF) for the project in the store.
std::string projectFileText(const App& app);
// The same layout holding only the chosen methods and links (indices into itemList and
// linkList, laid out in the order given), under the project's own header.
std::string projectFileText(const App& app, const std::vector<int>& methods,
                            const std::vector<int>& links);

// Writes the project to folder + fileName through a temporary file renamed over the target,
// so a failed save never destroys the previous file; the file replaced stays as NAME~. A failure is
// shown in a message box naming the file and the reason, and leaves isSaved as it was; success
// makes isSaved true. Texts the file's code page cannot hold, and texts that would not read back as
// typed, are reported after the write.
bool writeProjectFile(App& app, const std::string& fileName, const std::string& folder);

// The file's text: empty for a path that names no file (it reads as an empty document);
// nullopt with a reason when the file exists but cannot be read.
std::optional<std::string> readProjectText(const std::string& path, std::string* reason = nullptr);
// The same in memory of its own, read and decoded on threads, for an open that lets it go soon.
std::optional<TextBuffer> readProjectBuffer(const std::string& path, std::string* reason = nullptr);

// Replaces the store's content with the project in doc, then compresses and redraws the board.
// Out-of-range settings are said once and replaced by the settings file's; reading goes on.
void loadProjectText(App& app, std::string_view doc);
// The same, letting the text go once it is read, before the board is drawn.
void loadAndReleaseProjectText(App& app, std::string&& doc);

// Whether a load lays out and draws the board. NotLaidOut leaves the board, the cells'
// positions and their boxes as they were, for a reader of the plan that reads no geometry
// (the text summary, the HTML pages): its store holds the records and links a drawn board
// would, links to missing cells removed as a redraw removes them.
enum class BoardAfterLoad { Drawn, NotLaidOut };
void loadAndReleaseProjectText(App& app, std::string&& doc, BoardAfterLoad board);
void loadAndReleaseProjectText(App& app, TextBuffer&& doc,
                               BoardAfterLoad board = BoardAfterLoad::Drawn);

// Reads the file at path into the store. A file that exists but cannot be read leaves the store
// and the board as they were and gives false with the reason; nothing is shown.
bool readProjectFile(App& app, const std::string& path, std::string* reason = nullptr);

} // namespace virlo
