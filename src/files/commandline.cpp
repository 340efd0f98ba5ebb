#include "files/commandline.h"

#include <exception>

#include "app/app.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "files/projectcommands.h"
#include "files/projectfile.h"

namespace virlo {
namespace {

void failOpening(App& app) {
    app.toolkit.messageBox("En feil oppstod under åpning av filen: '" + app.state.commandLine + "'",
                           "Gale parametre", MessageIcon::Critical, MessageButtons::Ok);
    app.toolkit.endProgram();
}

} // namespace

void openCommandLineFile(App& app) {
    std::string& commandLine = app.state.commandLine;
    if (commandLine.empty())
        return;
    // A lone double quote has no last character of its own to drop: the open fails there.
    if (commandLine.front() == '"') {
        if (commandLine.size() < 2) {
            failOpening(app);
            return;
        }
        commandLine = commandLine.substr(1, commandLine.size() - 2);
    }
    const std::string path = absolutePath(commandLine);
    // Taken before the read, as "Åpne" takes it, so a change made meanwhile is seen on saving.
    const FileStamp stamp = fileStamp(path);
    try {
        if (!readProjectFile(app, path)) {
            failOpening(app);
            return;
        }
    } catch (const std::exception&) {
        failOpening(app);
        return;
    }
    // The plan becomes the current project file, as one chosen with "Åpne" does: "Lagre" writes
    // it back in place. A name that named no file leaves none, so the first save asks for one.
    if (stamp.exists)
        becomeCurrentProjectFile(app, path, stamp);
}

} // namespace virlo
