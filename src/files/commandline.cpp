#include "files/commandline.h"

#include <exception>

#include "app/app.h"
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
    try {
        if (!readProjectFile(app, commandLine))
            failOpening(app);
    } catch (const std::exception&) {
        failOpening(app);
    }
}

} // namespace virlo
