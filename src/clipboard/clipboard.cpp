#include "clipboard/clipboard.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "app/app.h"
#include "board/cellcommands.h"
#include "board/redraw/redraw.h"
#include "board/selection.h"
#include "clipboard/methodstext.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "export/textsummary.h"
#include "files/projectfile.h"

namespace virlo {
namespace {

// How far a duplicate lies from the cell it copies, right and down, in board units.
constexpr float kDuplicateOffset = 20;

// The links whose source and target both name one of the cells.
std::vector<int> linksAmong(const Store& store, const std::vector<int>& cells) {
    std::unordered_set<std::string_view> names;
    for (int i : cells)
        names.insert(tagValueIn(store.itemList.line(i), "methodName"));
    std::vector<int> links;
    for (int j = 0; j < store.linkList.count(); ++j) {
        const std::string& link = store.linkList.line(j);
        if (names.contains(tagValueIn(link, "linkSource")) &&
            names.contains(tagValueIn(link, "linkTarget")))
            links.push_back(j);
    }
    return links;
}

// The name without a number suffix " (n)" it ends in, n 2 or more: a copy of "A (2)" is
// "A (3)", not "A (2) (2)".
std::string_view withoutSuffix(std::string_view name) {
    if (!name.ends_with(')'))
        return name;
    const size_t open = name.rfind(" (");
    if (open == std::string_view::npos || open == 0)
        return name;
    const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
    if (digits.empty() || digits.size() > 9 || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos || digits == "1")
        return name;
    return name.substr(0, open);
}

// Names for pasted methods: a name taken in the plan or given earlier in this paste gets the
// lowest free suffix. Names are only ever added, so the lowest free suffix of a name never goes
// down, and the search for the next one starts where the last one stopped.
class FreeNames {
public:
    explicit FreeNames(const Store& store) : store_(store) {}

    std::string take(const std::string& name) {
        std::string given = name;
        if (taken(given)) {
            const std::string base(withoutSuffix(name));
            int& suffix = nextSuffix_.try_emplace(base, 2).first->second;
            while (taken(given = base + " (" + std::to_string(suffix) + ")"))
                ++suffix;
            ++suffix;
        }
        given_.insert(given);
        return given;
    }

private:
    bool taken(const std::string& name) const {
        return given_.contains(name) || store_.lastItemIndexNamed(name) != -1;
    }

    const Store& store_;
    std::unordered_set<std::string> given_;
    std::unordered_map<std::string, int> nextSuffix_;
};

struct Corner {
    float x = std::numeric_limits<float>::infinity();
    float y = std::numeric_limits<float>::infinity();
};

Corner cornerOf(const std::vector<ReadMethod>& methods) {
    Corner corner;
    for (const ReadMethod& m : methods) {
        corner.x = std::min(corner.x, numberFloat(m.positionX));
        corner.y = std::min(corner.y, numberFloat(m.positionY));
    }
    return corner;
}

std::string placed(std::string_view position, float from, float to) {
    return numberText(narrowToFloat(double{to} + (double{numberFloat(position)} - double{from})));
}

// The paste itself, for methods already read and known to be whole.
void pasteRead(App& app, const MethodsText& read, float x, float y) {
    Store& store = app.store;
    State& s = app.state;

    // Every name is settled before the first method goes in, against the plan as it was.
    FreeNames freeNames(store);
    std::vector<std::string> names;
    names.reserve(read.methods.size());
    std::unordered_map<std::string_view, std::string_view> newNameOf;
    for (const ReadMethod& m : read.methods) {
        names.push_back(freeNames.take(m.methodName)); // reserved: the views stay good
        // A later method of the same name wins, as the board finds a link's cells by name.
        newNameOf.insert_or_assign(m.methodName, names.back());
    }

    const Corner corner = cornerOf(read.methods);
    const int first = store.itemList.count();
    for (size_t k = 0; k < read.methods.size(); ++k) {
        const ReadMethod& m = read.methods[k];
        store.addMethod(
            makeItemRecord({placed(m.positionX, corner.x, x), placed(m.positionY, corner.y, y),
                            names[k], m.shortDescription,
                            m.cellColor.value_or(numberText(s.currentColor)),
                            m.cellFillStyle.value_or(numberText(s.currentFillStyle))}),
            m.longDescription);
    }
    for (const ReadLink& link : read.links) {
        const auto source = newNameOf.find(link.source);
        const auto target = newNameOf.find(link.target);
        if (source == newNameOf.end() || target == newNameOf.end())
            continue;
        std::string record = makeLinkRecord(source->second, target->second);
        if (store.firstLinkIndexOf(record) == -1)
            store.addLink(std::move(record));
    }

    // The pasted cells lie at the end of itemList; redrawing draws their marks.
    const int count = store.itemList.count();
    s.alsoSelectedCells.clear();
    for (int i = first; i < count - 1; ++i)
        s.alsoSelectedCells.push_back(i);
    s.selectedCell = count - 1;
    s.selectedLink = -1;
    redrawAll(app);
    s.markModified();
}

// The selection's project text read back; empty when the selection is, and nullopt with the
// reason shown when the methods would not come back as they stand.
struct CheckedSelection {
    std::vector<int> cells;
    std::string text;
    MethodsText readBack;
};

std::optional<CheckedSelection> checkedSelection(App& app, const std::string& notDone) {
    CheckedSelection selection;
    selection.cells = selectedPlanCells(app);
    if (selection.cells.empty())
        return selection;
    selection.text = methodsProjectText(app, selection.cells);
    selection.readBack = readMethodsText(selection.text);
    if (auto why = copyRefusal(app, selection.cells, selection.readBack)) {
        app.toolkit.beep();
        app.toolkit.messageBox("De valgte metodene ville ikke bli limt inn igjen slik de står, "
                               "så ingenting er " +
                                   notDone + ".\n\n" + *why,
                               "", MessageIcon::Exclamation, MessageButtons::Ok);
        return std::nullopt;
    }
    return selection;
}

// Whether the selection went to the clipboard.
bool copySelection(App& app, const std::string& notDone) {
    const std::optional<CheckedSelection> selection = checkedSelection(app, notDone);
    if (!selection || selection->cells.empty())
        return false;
    app.toolkit.setClipboardMethods(selection->text, methodsSummaryText(app, selection->cells));
    return true;
}

} // namespace

std::string methodsProjectText(const App& app, const std::vector<int>& cells) {
    return projectFileText(app, cells, linksAmong(app.store, cells));
}

std::string methodsSummaryText(const App& app, const std::vector<int>& cells) {
    return methodBlocks(app, cells);
}

std::optional<std::string> copyRefusal(const App& app, const std::vector<int>& cells,
                                       const MethodsText& readBack) {
    if (readBack.kind == MethodsText::Kind::Broken)
        return readBack.problem;
    if (readBack.methods.size() != cells.size())
        return std::string("Prosjektnavnet eller prosjektbeskrivelsen inneholder et av "
                           "prosjektfilens egne merker.");
    const Store& store = app.store;
    for (size_t k = 0; k < cells.size(); ++k) {
        const std::string& record = store.itemList.line(cells[k]);
        const ReadMethod& m = readBack.methods[k];
        const bool same = m.positionX == tagValueIn(record, "positionX") &&
                          m.positionY == tagValueIn(record, "positionY") &&
                          m.methodName == tagValueIn(record, "methodName") &&
                          m.shortDescription == tagValueIn(record, "shortDescription") &&
                          m.cellColor.value_or("") == tagValueIn(record, "cellColor") &&
                          m.cellFillStyle.value_or("") == tagValueIn(record, "cellFillStyle") &&
                          m.longDescription == withCrLf(store.getLongDescription(cells[k]));
        if (!same)
            return "Tekstene til metoden '" + std::string(tagValueIn(record, "methodName")) +
                   "' inneholder et av prosjektfilens egne merker.";
    }
    return std::nullopt;
}

PasteOutcome pasteProjectText(App& app, std::string_view text, float x, float y,
                              std::string* problem) {
    const MethodsText read = readMethodsText(text);
    if (read.kind == MethodsText::Kind::Broken) {
        if (problem)
            *problem = read.problem;
        return PasteOutcome::Broken;
    }
    if (read.kind == MethodsText::Kind::NotMethods)
        return PasteOutcome::NotMethods;
    pasteRead(app, read, x, y);
    return PasteOutcome::Pasted;
}

void copyMethods(App& app) {
    copySelection(app, "kopiert");
}

void cutMethods(App& app) {
    if (copySelection(app, "klippet ut"))
        deleteCells(app, selectedCells(app.state));
}

void pasteMethods(App& app) {
    const ClipboardContents contents = app.toolkit.clipboardContents();
    const std::optional<std::string>& text =
        contents.projectText ? contents.projectText : contents.plainText;
    std::string problem;
    const PasteOutcome outcome =
        text ? pasteProjectText(app, *text, static_cast<float>(app.state.newCellX),
                                static_cast<float>(app.state.newCellY), &problem)
             : PasteOutcome::NotMethods;
    if (outcome == PasteOutcome::Pasted)
        return;
    app.toolkit.beep();
    if (outcome == PasteOutcome::Broken)
        app.toolkit.messageBox(
            "Utklippstavlen har metoder som ikke kan leses. Ingenting er limt inn.\n\n" + problem,
            "", MessageIcon::Exclamation, MessageButtons::Ok);
}

void duplicateMethods(App& app) {
    const std::optional<CheckedSelection> selection = checkedSelection(app, "duplisert");
    if (!selection || selection->cells.empty())
        return;
    const Corner corner = cornerOf(selection->readBack.methods);
    pasteRead(app, selection->readBack, corner.x + kDuplicateOffset, corner.y + kDuplicateOffset);
}

} // namespace virlo
