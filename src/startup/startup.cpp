/*
 * Turns the program's path and arguments into a StartupEnvironment, then brings the App from that
 * to a ready board. startBoard must run before the recovery offer and the command-line file: both
 * are handed only the App, so the paths, command line and defaults have to be in its state by
 * then.
 */
#include "startup/startup.h"

#include "app/app.h"
#include "app/settings.h"
#include "board/view.h"
#include "core/paths.h"
#include "core/records.h"
#include "files/commandline.h"
#include "files/recovery.h"

namespace virlo {

StartupEnvironment startupEnvironment(const std::string& programPath, int argc,
                                      const char* const* argv) {
    StartupEnvironment environment;
    environment.programPath = programPath;
    for (int i = 1; i < argc; ++i) {
        // No space goes before the first argument: "a" and "b.vlp" give "a b.vlp", and argc of 1
        // or less leaves the text empty.
        if (i > 1)
            environment.commandLine += ' ';
        environment.commandLine += argv[i];
    }
    environment.installed = !insideBuildFolder(directoryOf(programPath));
    return environment;
}

void startBoard(App& app, const StartupEnvironment& environment) {
    State& s = app.state;
    Surface& canvas = app.canvas;
    s.programDirectory = directoryOf(environment.programPath);
    // Needs programDirectory, set just above.
    s.configPath = settingsPathFor(s.programDirectory, environment.installed);
    s.commandLine = environment.commandLine;
    app.store.clearLongDescriptions();
    s.zoomFactor = 2.0f;
    s.minimumCellWidth = 25;
    s.maximumCellWidth = 50;
    s.nameFontSize = 6;
    s.infoFontSize = 4;
    canvas.setBackgroundColor(app.toolkit.windowColor());
    canvas.setPenColor(app.toolkit.windowTextColor());
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setFillPattern(1);
    resetBoardLook(app);
    s.doubleDraw = true;
    s.htmlCellsPerRow = 5;
    s.crlfTab = kCrlfTab;
    app.toolkit.processPendingEvents();
    fitBoardToWindow(app);
    s.isSaved = true;
    s.actionKey = "k";
    s.quoteChar = "\"";
    // Comes after the assignments above, which would otherwise overwrite whatever it reads into
    // the same fields; configPath must also be set by now.
    readConfig(app);
    boardScaleSetup(app);
}

void startUp(App& app, const StartupEnvironment& environment) {
    startBoard(app, environment);
    // Restored work is on the board unsaved; a file named on the command line would replace it
    // unasked, so it is not opened then.
    if (offerRecoveryCopies(app))
        return;
    openCommandLineFile(app);
}

} // namespace virlo
