// What the exports share: asking for the output file without changing the project's own file,
// writing a Windows-1252 text file safely, and telling the user when a file could not be made.
#pragma once

#include <optional>
#include <string>

namespace virlo {

struct App;

// The save-file question with the export's filter and default pattern ("*.txt"). The full path
// of the chosen file, or nullopt when the dialog was cancelled; either way currentFileName and
// currentFileFolder are as before, so Save still writes the project to its own file.
std::optional<std::string> askExportPath(App& app, const std::string& filter,
                                         const std::string& defaultPattern);

// Writes utf8 as Windows-1252 to path, replacing the file through a temporary one. A failure
// is shown naming the file and the reason; characters the code page cannot hold are written as
// "?" and said after the write.
bool writeExportFile(App& app, const std::string& path, const std::string& utf8);

void reportExportFailure(App& app, const std::string& path, const std::string& reason);
// Characters the code page cannot hold were written to path as "?".
void reportLossyExport(App& app, const std::string& path);

} // namespace virlo
