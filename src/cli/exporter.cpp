#include "cli/exporter.h"

#include <cstdio>

#include "app/app.h"
#include "app/settings.h"
#include "board/view.h"
#include "cli/headlesstoolkit.h"
#include "cli/pictureformats.h"
#include "core/cp1252.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "export/exportfile.h"
#include "export/htmlexport.h"
#include "export/textsummary.h"
#include "files/projectfile.h"
#include "platform/qt/qttextmetrics.h"
#include "startup/startup.h"

namespace virlo {
namespace {

// The project's own virlo.cfg, when it has one, stands in for the program's settings file.
void useSettingsBesideProject(App& app, const std::string& project) {
    const std::string beside = directoryOf(project) + "virlo.cfg";
    if (fileSize(beside) == 0)
        return;
    app.state.configPath = beside;
    readConfig(app);
}

bool loadProject(App& app, const HeadlessToolkit& toolkit, const std::string& project) {
    if (!fileExists(project)) {
        printError("Prosjektfilen '" + project + "' finnes ikke.");
        return false;
    }
    std::string reason;
    std::optional<std::string> doc = readProjectText(project, &reason);
    if (!doc) {
        printError("Prosjektfilen '" + project + "' kan ikke åpnes. " + reason);
        return false;
    }
    useSettingsBesideProject(app, project);
    app.state.currentFileName = fileNameOf(project);
    app.state.currentFileFolder = directoryOf(project);
    // While it loads, the reader speaks only to say that the text is no plan it can read as
    // it stands (its settings are missing or out of range, as in any file that is no plan);
    // the program shows that and goes on, the exporter writes nothing from such a file.
    const int shownBefore = toolkit.messagesShown();
    loadAndReleaseProjectText(app, std::move(*doc));
    if (toolkit.messagesShown() != shownBefore) {
        printError("Ingenting ble skrevet fra '" + project + "'.");
        return false;
    }
    return true;
}

// The zoom keys' steps from the start-up zoom, so the board is what the program shows after
// the same presses.
void zoomTo(App& app, float zoom) {
    while (app.state.zoomFactor < zoom)
        zoomIn(app);
    while (app.state.zoomFactor > zoom)
        zoomOut(app);
}

bool writeStandardOutput(const std::string& utf8) {
    bool lossy = false;
    const std::string bytes = encodeCp1252(utf8, &lossy);
    if (lossy)
        printError("Noen tegn finnes ikke i tegnsettet Windows-1252 og ble skrevet som \"?\".");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                         std::fflush(stdout) == 0;
    if (!written)
        printError("Standard ut kunne ikke skrives.");
    return written;
}

bool writeText(App& app, const std::string& path, const std::string& utf8) {
    return path == "-" ? writeStandardOutput(utf8) : writeExportFile(app, path, utf8);
}

bool writePicture(App& app, const Output& output) {
    std::string reason;
    bool written = false;
    switch (output.kind) {
    case OutputKind::Bmp:
        written = app.toolkit.saveSurfaceBitmap(app.canvas, output.path, &reason);
        break;
    case OutputKind::Png:
        written = writeSurfacePng(app.canvas, kExportPixelsPerMm, output.path, &reason);
        break;
    case OutputKind::Svg:
        written = writeSurfaceSvg(app.canvas, kExportPixelsPerMm, output.path, &reason);
        break;
    case OutputKind::Pdf:
        written = writeSurfacePdf(app.canvas, kExportPixelsPerMm, output.path, &reason);
        break;
    default:
        break;
    }
    if (!written)
        reportExportFailure(app, output.path, reason);
    return written;
}

} // namespace

int runExport(const ExportOptions& options, const std::string& programPath) {
    HeadlessToolkit toolkit;
    QtTextMetrics metrics;
    App app(toolkit, metrics);
    // Its own arguments are options, not a plan; its settings are where the program keeps them.
    startBoard(app, startupEnvironment(programPath, 0, nullptr));
    if (!loadProject(app, toolkit, options.project))
        return 1;
    zoomTo(app, options.zoom);

    bool allWritten = true;
    for (const Output& output : options.outputs) {
        switch (output.kind) {
        case OutputKind::Text:
            allWritten &= writeText(app, output.path, textSummary(app));
            break;
        case OutputKind::Html:
            allWritten &= writeText(app, output.path, htmlDocument(app));
            break;
        default:
            allWritten &= writePicture(app, output);
            break;
        }
    }
    return allWritten ? 0 : 1;
}

} // namespace virlo
