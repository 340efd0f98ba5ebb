/*
 * Serves the exports with a path question, a text writer and two messages. askExportPath borrows
 * the project's save dialog, which answers through the shared state, and puts that state back
 * afterwards. writeExportFile encodes the whole text before it touches the file, then reports
 * either the failure or the lost characters.
 */
#include "export/exportfile.h"

#include "app/app.h"
#include "core/cp1252.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "files/projectcommands.h"

namespace virlo {

std::optional<std::string> askExportPath(App& app, const std::string& filter,
                                         const std::string& defaultPattern) {
    State& s = app.state;
    const std::string previousName = s.currentFileName;
    const std::string previousFolder = s.currentFileFolder;
    std::optional<std::string> path;
    if (askSaveFileName(app, filter, defaultPattern)) {
        std::string folder = s.currentFileFolder;
        // The empty test comes first because back() on an empty string is undefined.
        if (folder.empty() || folder.back() != kFolderSeparator)
            folder += kFolderSeparator;
        path = folder + s.currentFileName;
    }
    // Restored only after path has been built from the dialog's answer, and after a cancel too.
    s.currentFileName = previousName;
    s.currentFileFolder = previousFolder;
    return path;
}

bool writeExportFile(App& app, const std::string& path, const std::string& utf8) {
    bool lossy = false;
    const std::string bytes = encodeCp1252(utf8, &lossy);
    std::string reason;
    if (!writeFileSafely(path, bytes, &reason)) {
        reportExportFailure(app, path, reason);
        return false;
    }
    // Lost characters only bring a message; the file is written and the result is still true.
    if (lossy)
        reportLossyExport(app, path);
    return true;
}

void reportLossyExport(App& app, const std::string& path) {
    app.toolkit.messageBox("Noen tegn finnes ikke i filens tegnsett og ble skrevet som \"?\" "
                           "i filen '" +
                               path + "'.",
                           "", MessageIcon::Exclamation, MessageButtons::Ok);
}

void reportExportFailure(App& app, const std::string& path, const std::string& reason) {
    app.toolkit.messageBox("Filen '" + path + "' kunne ikke lagres.\n" + reason, "",
                           MessageIcon::Critical, MessageButtons::Ok);
}

} // namespace virlo
