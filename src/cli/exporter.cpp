#include "cli/exporter.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "app/app.h"
#include "app/settings.h"
#include "board/view.h"
#include "cli/codefolder.h"
#include "cli/headlessapp.h"
#include "cli/textoutput.h"
#include "code/codecomparison.h"
#include "code/skeleton.h"
#include "core/cp1252.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "export/exportfile.h"
#include "export/htmlexport.h"
#include "export/pictureframe.h"
#include "export/textsummary.h"
#include "files/projectfile.h"
#include "platform/qt/surfacepicture.h"

namespace virlo {
namespace {

bool isStandardInput(const std::string& project) {
    return project == "-";
}

// "'plan.vlp'", or where a plan read from standard input came from.
std::string planNamed(const std::string& project) {
    return isStandardInput(project) ? "standard inn" : "'" + project + "'";
}

// The project's own virlo.cfg, when it has one, stands in for the program's settings file.
void useSettingsBesideProject(App& app, const std::string& project) {
    const std::string beside = directoryOf(project) + "virlo.cfg";
    if (fileSize(beside) == 0)
        return;
    app.state.configPath = beside;
    readConfig(app);
}

// All of standard input, to its end, as text.
std::optional<std::string> readStandardInput(std::string* reason) {
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n == 0)
            return decodeCp1252(bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = systemErrorText(errno);
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

// The plan's text, from its file or from standard input; nothing, said why, when it has none.
std::optional<std::string> readPlan(App& app, const std::string& project) {
    std::string reason;
    if (isStandardInput(project)) {
        std::optional<std::string> doc = readStandardInput(&reason);
        if (!doc)
            printError("Planen kunne ikke leses fra standard inn. " + reason);
        return doc;
    }
    if (!fileExists(project)) {
        printError("Prosjektfilen '" + project + "' finnes ikke.");
        return std::nullopt;
    }
    std::optional<std::string> doc = readProjectText(project, &reason);
    if (!doc) {
        printError("Prosjektfilen '" + project + "' kan ikke åpnes. " + reason);
        return std::nullopt;
    }
    // A plan from standard input has no folder, and so no settings beside it, and no name.
    useSettingsBesideProject(app, project);
    app.state.currentFileName = fileNameOf(project);
    app.state.currentFileFolder = directoryOf(project);
    return doc;
}

bool loadProject(App& app, const HeadlessToolkit& toolkit, const std::string& project,
                 BoardAfterLoad board) {
    std::optional<std::string> doc = readPlan(app, project);
    if (!doc)
        return false;
    // While it loads, the reader speaks only to say that the text is no plan it can read as
    // it stands (its settings are missing or out of range, as in any file that is no plan);
    // the program shows that and goes on, the exporter writes nothing from such a file.
    const int shownBefore = toolkit.messagesShown();
    loadAndReleaseProjectText(app, std::move(*doc), board);
    if (toolkit.messagesShown() != shownBefore) {
        printError("Ingenting ble skrevet fra " + planNamed(project) + ".");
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

bool isPicture(OutputKind kind) {
    return kind == OutputKind::Bmp || kind == OutputKind::Png || kind == OutputKind::Svg ||
           kind == OutputKind::Pdf;
}

// Only the pictures read the board: the texts, the skeleton and the comparison are made from
// the plan's records alone.
bool needsBoard(const ExportOptions& options) {
    for (const Output& output : options.outputs)
        if (isPicture(output.kind))
            return true;
    return false;
}

// A text made whole, handed on as one part. The skeleton and the comparison are UTF-8 with LF
// whatever --encoding says: they are code and a report of code, not the plan's exports.
bool writeWholeText(App& app, const std::string& path, const std::string& text) {
    return writeTextOutput(app, path, TextEncoding::Utf8,
                           [&text](const auto& part) { part(text); });
}

// A page that says nothing of its encoding is read by browsers as Windows-1252: the mark
// tells them that the comparison's page is UTF-8.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The plan against the code, made once for every output that shows it.
struct PlanAgainstCode {
    CodeTree tree;
    CodeComparison comparison;
};

PictureFormat pictureFormatOf(OutputKind kind) {
    switch (kind) {
    case OutputKind::Bmp:
        return PictureFormat::Bmp;
    case OutputKind::Svg:
        return PictureFormat::Svg;
    case OutputKind::Pdf:
        return PictureFormat::Pdf;
    default:
        return PictureFormat::Png;
    }
}

bool writePicture(App& app, const Output& output, const PictureSizing& sizing) {
    PictureRequest request;
    request.format = pictureFormatOf(output.kind);
    // A BMP is the whole board at the screen's resolution, as the program saves it.
    request.frame = request.format == PictureFormat::Bmp
                        ? pictureFrameOf(app, kExportPixelsPerMm, {PictureCrop::Board})
                        : pictureFrameOf(app, kExportPixelsPerMm, sizing);
    request.titleOf = cellTitles(app);
    std::string reason;
    if (writeSurfacePicture(app.canvas, request, output.path, &reason))
        return true;
    reportExportFailure(app, output.path, reason);
    return false;
}

} // namespace

int runExport(const ExportOptions& options, const std::string& programPath) {
    HeadlessApp headless(programPath);
    App& app = headless.app;
    // The redraw engine keeps its caches: without them the 200k plan's board takes two to three
    // times as long to draw for a tenth less memory at most.
    const bool board = needsBoard(options);
    if (!loadProject(app, headless.toolkit, options.project,
                     board ? BoardAfterLoad::Drawn : BoardAfterLoad::NotLaidOut))
        return 1;
    if (board)
        zoomTo(app, options.zoom);

    // The code is read before anything is written, so a folder that cannot be read leaves
    // every output as it was.
    std::optional<PlanAgainstCode> compared;
    if (!options.compareFolder.empty()) {
        std::optional<CodeTree> tree = readCodeFolder(options.compareFolder);
        if (!tree)
            return 1;
        compared.emplace();
        compared->tree = std::move(*tree);
        compared->comparison = compareWithCode(app.store, compared->tree);
    }
    const std::string skeleton = options.skeleton ? codeSkeleton(app.store, *options.skeleton) : "";

    bool allWritten = true;
    for (const Output& output : options.outputs) {
        switch (output.kind) {
        case OutputKind::Text:
            allWritten &=
                writeTextOutput(app, output.path, options.encoding,
                                [&app](const auto& part) { textSummaryInParts(app, part); });
            break;
        case OutputKind::Html:
            allWritten &=
                writeTextOutput(app, output.path, options.encoding,
                                [&app](const auto& part) { htmlDocumentInParts(app, part); });
            break;
        case OutputKind::Skeleton:
            allWritten &= writeWholeText(app, output.path, skeleton);
            break;
        case OutputKind::ComparisonText:
            allWritten &= writeWholeText(app, output.path,
                                         comparisonText(compared->comparison, compared->tree));
            break;
        case OutputKind::ComparisonHtml:
            allWritten &= writeWholeText(
                app, output.path,
                kUtf8ByteOrderMark + comparisonHtml(app, compared->comparison, compared->tree));
            break;
        default:
            allWritten &= writePicture(app, output, options.picture);
            break;
        }
    }
    return allWritten ? 0 : 1;
}

} // namespace virlo
