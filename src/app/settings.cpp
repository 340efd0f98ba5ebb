/*
 * Chooses the settings file, reads it and carries its values into the state and the canvas.
 * readConfig takes its path from the state, so that must be set beforehand. File text and built-in
 * defaults go through the same parseConfig and applySettings.
 */
#include "app/settings.h"

#include <iostream>
#include <sys/stat.h>

#include "app/app.h"
#include "core/paths.h"
#include "core/textfile.h"

namespace virlo {
namespace {

// Makes only the parts followed by a slash: "/a/b/" tries "/a" and then "/a/b", while "/a/b" stops
// at "/a". Results are ignored, since mkdir also fails for folders that already exist.
void makeFolders(const std::string& folder) {
    for (size_t p = folder.find('/', 1); p != std::string::npos; p = folder.find('/', p + 1))
        ::mkdir(folder.substr(0, p).c_str(), 0777);
}

// The settings text at path, writing the default file there first when it is missing or empty.
// The user's configuration folder is made when it is not there yet.
std::optional<std::string> loadOrCreate(const std::string& path) {
    if (path == userConfigPath())
        makeFolders(directoryOf(path));
    // A file with content is never overwritten here, even when it cannot be parsed.
    if (fileSize(path) == 0 && !writeDefaultConfig(path))
        return std::nullopt;
    return readTextFile(path);
}

} // namespace

void resetBoardLook(App& app) {
    app.canvas.setPenWidth(1);
    app.canvas.setFontName("Arial");
    app.state.selectedCell = -1;
    app.state.alsoSelectedCells.clear();
    app.state.selectedLink = -1;
    app.state.currentColor = kWhite;
    app.state.currentFillStyle = 0;
}

void fitBoardToWindow(App& app) {
    ClientArea area = app.toolkit.mainClientArea();
    app.canvas.setWidth(area.width);
    app.canvas.setHeight(area.height);
}

std::string settingsPathFor(const std::string& programDirectory, bool installed) {
    const std::string beside = programDirectory + "virlo.cfg";
    // The condition groups as (not installed, or a file beside): a program that is not installed
    // gets the path beside it even before the file exists.
    return !installed || fileExists(beside) ? beside : userConfigPath();
}

bool writeDefaultConfig(const std::string& path) {
    return writeFileSafely(path, defaultConfigText());
}

void readConfig(App& app) {
    std::optional<std::string> text = loadOrCreate(app.state.configPath);
    if (!text) {
        std::string fallback = userConfigPath();
        // When the configured path already is the user's, a second try would only repeat the
        // failure.
        if (fallback != app.state.configPath) {
            text = loadOrCreate(fallback);
            // The path moves only on success, so the message below still names the file first
            // asked for.
            if (text)
                app.state.configPath = fallback;
        }
    }
    if (!text) {
        if (!app.settingsFallbackReported) {
            std::cerr << "Virlo: innstillingsfilen " << app.state.configPath
                      << " kan verken leses eller skrives; standardinnstillingene brukes.\n";
            app.settingsFallbackReported = true;
        }
        text = defaultConfigText();
    }
    applySettings(app, parseConfig(*text));
}

// resetBoardLook puts the font back to Arial, so a font applied here lasts only until the next
// reset.
void applySettings(App& app, const Settings& settings) {
    State& s = app.state;
    s.minimumCellWidth = settings.minimumCellWidth;
    s.maximumCellWidth = settings.maximumCellWidth;
    s.nameFontSize = settings.nameFontSize;
    s.infoFontSize = settings.infoFontSize;
    // An empty font name would leave the board without a typeface; keep the one in force.
    if (!settings.fontName.empty())
        app.canvas.setFontName(settings.fontName);
    // Without a value in the settings, the state keeps its present doubleDraw.
    if (settings.doubleDraw)
        s.doubleDraw = *settings.doubleDraw;
    s.actionKey = settings.actionKey;
}

} // namespace virlo
