#include "code/planfromcode.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "app/app.h"
#include "app/openprogress.h"
#include "app/settings.h"
#include "board/redraw/redraw.h"
#include "board/stylekeys.h"
#include "board/view.h"
#include "code/boardarrangement.h"
#include "code/callresolution.h"
#include "code/doccomments.h"
#include "code/tagsafetext.h"
#include "core/codec.h"
#include "core/filetags.h"
#include "core/numbers.h"
#include "core/records.h"

namespace virlo {
namespace {

// The tags that would cut a name or a summary short, and those that would cut a procedure.
constexpr unsigned kRecordTextTags = kElementMark | kHeaderTag | kRecordTag;
constexpr unsigned kProcedureTags = kElementMark;

// Each definition's method name: its qualified name and parameters, the later ones of a name
// taken numbered " (2)", " (3)" … after the whole name, as pasted methods are.
std::vector<std::string> methodNamesOf(const CodeTree& tree) {
    std::vector<std::string> names;
    names.reserve(tree.definitions.size());
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, int> lastNumber;
    for (const CodeDefinition& d : tree.definitions) {
        std::string name = withFileTagsBroken(d.qualifiedName + d.parameters, kRecordTextTags);
        if (!taken.insert(name).second) {
            // A numbered name may stand taken already; the count goes on past it then.
            int& number = lastNumber.try_emplace(name, 1).first->second;
            std::string numbered;
            do
                numbered = name + " (" + std::to_string(++number) + ")";
            while (!taken.insert(numbered).second);
            name = std::move(numbered);
        }
        names.push_back(std::move(name));
    }
    return names;
}

// Line ends as the editor keeps them: CR LF.
std::string withEditorLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' || text[k] == '\n') {
            out += "\r\n";
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
                ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

// The whole comment, then where the definition stands.
std::string procedureOf(const CodeDefinition& d) {
    std::string procedure = withEditorLineEnds(d.comment);
    while (procedure.ends_with("\r\n"))
        procedure.resize(procedure.size() - 2);
    if (!procedure.empty())
        procedure += "\r\n";
    procedure += "Definert i " + d.file + ", linje " + std::to_string(d.line) + ".";
    return withFileTagsBroken(std::move(procedure), kProcedureTags);
}

// The nine cell colours the digit keys give, the light ones first: a small plan's few files
// get colours its black texts read well on, and blue and dark grey come last.
std::vector<std::int32_t> cellColours() {
    std::vector<std::int32_t> byKey;
    for (const StyleKey& key : styleKeys())
        if (!key.ctrl)
            byKey.push_back(key.value);
    // Light grey, cyan, yellow, green, white, purple, red, dark grey, blue.
    constexpr int kLightFirst[] = {0, 4, 7, 3, 8, 6, 5, 1, 2};
    std::vector<std::int32_t> colours;
    for (int k : kLightFirst)
        if (k < static_cast<int>(byKey.size()))
            colours.push_back(byKey[k]);
    return colours;
}

// One colour per file, in the order the files come, cycling.
std::vector<std::int32_t> coloursOf(const CodeTree& tree) {
    const std::vector<std::int32_t> palette = cellColours();
    std::unordered_map<std::string_view, std::int32_t> colourOfFile;
    std::vector<std::int32_t> colours;
    colours.reserve(tree.definitions.size());
    for (const CodeDefinition& d : tree.definitions) {
        auto [at, added] = colourOfFile.try_emplace(d.file, 0);
        if (added)
            at->second = palette[(colourOfFile.size() - 1) % palette.size()];
        colours.push_back(at->second);
    }
    return colours;
}

// "/work/kode/bank/" gives "bank".
std::string lastFolderName(std::string_view folder) {
    while (folder.size() > 1 && folder.ends_with('/'))
        folder.remove_suffix(1);
    const size_t slash = folder.rfind('/');
    return std::string(
        slash == std::string_view::npos || folder.size() == 1 ? folder : folder.substr(slash + 1));
}

// The plain state a new project starts in, as "Ny" leaves it.
void startNewPlan(App& app, const CodeTree& tree) {
    State& s = app.state;
    Store& store = app.store;
    store.clearLists();
    store.clearLongDescriptions();
    resetBoardLook(app);
    readConfig(app);
    s.crlfTab = kCrlfTab;
    s.currentFileName.clear();
    s.currentFileFolder.clear();
    app.currentFileStamp = {};
    store.projectName = withFileTagsBroken(lastFolderName(tree.folder), kRecordTextTags);
    store.projectDescription =
        withFileTagsBroken("Lest fra koden i " + tree.folder, kRecordTextTags);
    app.toolkit.setCaption("Virlo");
    fitBoardToWindow(app);
    app.canvas.move(0, 0);
}

// Rows and columns as near a square as they come, each place as wide and as tall as the
// biggest cell drawn at the board's corner: the board is readable even where the layout by
// links cannot be made.
std::vector<CellPosition> gridPositions(App& app) {
    redrawAll(app);
    const TextList& boxes = app.store.sizeList;
    double widest = 0;
    double tallest = 0;
    for (int i = 0; i < boxes.count(); ++i) {
        const std::string& box = boxes.line(i);
        widest = std::max(widest, numberValue(getTagValue(box, "X2")) -
                                      numberValue(getTagValue(box, "X1")));
        tallest = std::max(tallest, numberValue(getTagValue(box, "Y2")) -
                                        numberValue(getTagValue(box, "Y1")));
    }
    constexpr double kGap = 10;
    const int cells = app.store.itemList.count();
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(cells))));
    std::vector<CellPosition> positions;
    positions.reserve(static_cast<size_t>(cells));
    for (int i = 0; i < cells; ++i)
        positions.push_back({narrowToFloat(std::ceil(widest + kGap) * (i % columns)),
                             narrowToFloat(std::ceil(tallest + kGap) * (i / columns))});
    return positions;
}

// What each definition's cell shows, and its record at a position.
struct ImportedCells {
    std::vector<std::string> names;
    std::vector<std::string> summaries;
    std::vector<std::int32_t> colours;

    std::string recordAt(size_t k, float x, float y) const {
        return makeItemRecord({numberText(x), numberText(y), names[k], summaries[k],
                               numberText(colours[k]), numberText(0)});
    }
};

ImportedCells importedCells(const CodeTree& tree) {
    ImportedCells cells{methodNamesOf(tree), {}, coloursOf(tree)};
    cells.summaries.reserve(tree.definitions.size());
    // The summary stands on one line in the cell and in the editor's one-line field.
    for (const CodeDefinition& d : tree.definitions)
        cells.summaries.push_back(withFileTagsBroken(oneSpaced(d.summary), kRecordTextTags));
    return cells;
}

// One link from each definition to each other one it calls.
void addLinks(Store& store, const ResolvedCalls& resolved, const std::vector<std::string>& names) {
    const int definitions = static_cast<int>(names.size());
    // The targets already linked from the definition at hand, so that each is linked once.
    std::vector<int> linkedFrom(names.size(), -1);
    for (int k = 0; k < definitions && k < static_cast<int>(resolved.calls.size()); ++k)
        for (const ResolvedCall& call : resolved.calls[static_cast<size_t>(k)]) {
            const int target = call.target;
            // The board refuses a link of a method to itself.
            if (target < 0 || target >= definitions || target == k ||
                linkedFrom[static_cast<size_t>(target)] == k)
                continue;
            linkedFrom[static_cast<size_t>(target)] = k;
            store.addLoadedLink(
                makeLinkRecord(names[static_cast<size_t>(k)], names[static_cast<size_t>(target)]));
        }
}

// The plan is half made until it is drawn, as an open's plan is half read: what runs from a
// timer while the layout lets events run waits for it, as it waits for an open.
class PlanInTheMaking {
public:
    explicit PlanInTheMaking(App& app) : app_(app), outermost_(!app.openingFile) {
        app_.openingFile = true;
    }
    ~PlanInTheMaking() {
        if (outermost_)
            app_.openingFile = false;
    }
    PlanInTheMaking(const PlanInTheMaking&) = delete;
    PlanInTheMaking& operator=(const PlanInTheMaking&) = delete;

private:
    App& app_;
    bool outermost_;
};

// The cells set out as "Ordne brettet" sets them, written straight into their records: the
// plan begins here, so there is nothing to undo. When that cannot be done, or "Avbryt" of the
// progress window shown is pressed meanwhile, they stand in a grid, and the reason is given.
std::string placeByLinks(App& app, const ImportedCells& cells) {
    std::string failure;
    ArrangeOptions layout;
    // The layout measures the cells and lays them out, the part of an open that measures.
    layout.progress = [&app](std::int64_t done, std::int64_t total) {
        reportOpenProgress(app, OpenStep::Measuring, done, total);
    };
    // The bar lets the windows repaint and takes the press on "Avbryt"; running every pending
    // event here would let a click reach the board half made.
    layout.cancelled = [&app] { return app.toolkit.progressCancelled(); };
    layout.failure = &failure;
    const int count = static_cast<int>(cells.names.size());
    std::optional<std::vector<CellPosition>> positions = arrangedPositions(app, layout);
    std::string reason;
    if (!positions)
        reason = failure.empty() ? "Ordningen av brettet ble avbrutt."
                                 : "Brettet kunne ikke ordnes: " + failure;
    if (!positions || positions->size() != cells.names.size())
        positions = gridPositions(app);
    for (int i = 0; i < count; ++i) {
        const CellPosition& at = (*positions)[static_cast<size_t>(i)];
        if (at.x != 0 || at.y != 0)
            app.store.itemList.replace(i, cells.recordAt(static_cast<size_t>(i), at.x, at.y));
    }
    return reason;
}

} // namespace

ImportReport putCodeTreeInPlan(App& app, const CodeTree& tree) {
    const ResolvedCalls resolved = resolveCalls(tree);
    const ImportedCells cells = importedCells(tree);

    const PlanInTheMaking making(app);
    startNewPlan(app, tree);
    Store& store = app.store;
    for (size_t k = 0; k < tree.definitions.size(); ++k)
        store.addMethod(cells.recordAt(k, 0, 0), procedureOf(tree.definitions[k]));
    addLinks(store, resolved, cells.names);
    const std::string notLaidOut = placeByLinks(app, cells);
    compressBoard(app);
    redrawAll(app);
    // Made, not read from a file: closing asks to save it.
    app.state.markModified();

    ImportReport report;
    report.counts = tree.counts;
    report.methods = store.itemList.count();
    report.links = store.linkList.count();
    report.unresolvedCalls = resolved.unresolved;
    report.ambiguousCalls = resolved.ambiguous;
    report.notLaidOut = notLaidOut;
    return report;
}

std::string importReportText(const ImportReport& report) {
    const CodeReadCounts& c = report.counts;
    const std::pair<const char*, std::int64_t> lines[] = {
        {"Filer lest", c.filesRead},
        {"Linjer lest", c.lines},
        {"Metoder", report.methods},
        {"Bruk (lenker)", report.links},
        {"Filer med syntaksfeil", c.filesWithErrors},
        {"Binære filer hoppet over", c.binarySkipped},
        {"Filer som ikke kunne leses", c.unreadableSkipped},
        {"Lenker ut av mappen hoppet over", c.outsideLinksSkipped},
        {"Kall som ikke ble funnet", report.unresolvedCalls},
        {"Tvetydige kall", report.ambiguousCalls},
    };
    std::string text;
    for (const auto& [label, count] : lines)
        text += std::string(label) + ": " + std::to_string(count) + "\n";
    if (!report.notLaidOut.empty())
        text += report.notLaidOut + " Metodene står i et rutenett i stedet.\n";
    return text;
}

} // namespace virlo
