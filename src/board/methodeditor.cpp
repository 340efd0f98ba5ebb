#include "board/methodeditor.h"

#include "app/app.h"
#include "board/redraw/redraw.h"
#include "core/codec.h"
#include "core/filetags.h"
#include "core/numbers.h"
#include "core/records.h"

namespace virlo {
namespace {

std::optional<std::string> refusal(const App& app, int cell, const MethodTexts& texts) {
    // Only a name without any character is missing; one of spaces is a name.
    if (texts.name.empty())
        return "Feil: Metoden må ha et navn!";
    // Records and the file have no escaping: a name or summary holding a tag of either would
    // be cut, or spill into the fields and elements after it, when the file is read again.
    for (const std::string* text : {&texts.name, &texts.summary})
        if (auto tag = fileTagIn(*text, kElementMark | kHeaderTag | kRecordTag))
            return "Feil: Navn og oppsummering kan ikke inneholde '" + *tag + "'!";
    // Names are compared with case. An edited method may take any name, another's included.
    if (cell == -1 && app.store.lastItemIndexNamed(texts.name) != -1)
        return "Feil:Navnet eksisterer allerede! Bytt navn...";
    return std::nullopt;
}

// Every link naming the old name names the new one: the source first, then the target of the
// line as it stands after that.
void renameLinks(Store& store, const std::string& oldName, const std::string& newName) {
    TextList& links = store.linkList;
    for (int j = 0; j < links.count(); ++j) {
        std::string line = links.line(j);
        const std::string before = line;
        if (getTagValue(line, "linkSource") == oldName)
            line = setTagValue(line, "linkSource", newName);
        if (getTagValue(line, "linkTarget") == oldName)
            line = setTagValue(line, "linkTarget", newName);
        if (line != before)
            links.replace(j, std::move(line));
    }
}

void addNewMethod(App& app, const MethodTexts& texts) {
    const State& s = app.state;
    app.store.addMethod(
        makeItemRecord({numberText(s.newCellX), numberText(s.newCellY), texts.name, texts.summary,
                        numberText(s.currentColor), numberText(s.currentFillStyle)}),
        texts.procedure);
}

// Position, colour and fill are kept as the record holds them, fractions and all.
void rewriteMethod(App& app, int i, const MethodTexts& texts) {
    Store& store = app.store;
    const std::string old = store.itemList.line(i);
    renameLinks(store, getTagValue(old, "methodName"), texts.name);
    store.itemList.replace(
        i, makeItemRecord({getTagValue(old, "positionX"), getTagValue(old, "positionY"), texts.name,
                           texts.summary, getTagValue(old, "cellColor"),
                           getTagValue(old, "cellFillStyle")}));
    store.setLongDescription(i, texts.procedure);
}

} // namespace

void openMethodEditor(App& app) {
    if (!app.windows.openMethodEditor)
        return;
    app.toolkit.setMainWindowEnabled(false);
    app.windows.openMethodEditor();
}

void canvas_DblClick(App& app) {
    openMethodEditor(app);
}

int editedCell(const App& app) {
    const int i = app.state.selectedCell;
    return i >= 0 && i < app.store.itemList.count() ? i : -1;
}

std::string methodEditorTitle(int cell) {
    return cell == -1 ? "Legg til ny metode" : "Redigere metode";
}

MethodTexts methodTextsOf(const App& app, int cell) {
    if (cell == -1)
        return {};
    const std::string& record = app.store.itemList.line(cell);
    // The cell's own slot: a record equal to an earlier one must not show that one's procedure.
    return {getTagValue(record, "methodName"), getTagValue(record, "shortDescription"),
            app.store.getLongDescription(cell)};
}

std::optional<std::string> acceptMethod(App& app, int cell, const MethodTexts& texts) {
    if (auto message = refusal(app, cell, texts)) {
        app.toolkit.beep();
        return message;
    }
    if (cell == -1)
        addNewMethod(app, texts);
    else
        rewriteMethod(app, cell, texts);
    app.state.markModified();
    return std::nullopt;
}

void methodEditorClosed(App& app, bool accepted) {
    app.toolkit.setMainWindowEnabled(true);
    app.toolkit.focusMainWindow();
    if (accepted)
        redrawAll(app);
}

} // namespace virlo
