#include "board/keys.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/app.h"
#include "board/cell.h"
#include "board/cellcommands.h"
#include "board/methodeditor.h"
#include "board/navigation.h"
#include "board/nudge.h"
#include "board/redraw/redraw.h"
#include "board/selection.h"
#include "board/stylekeys.h"
#include "board/view.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "platform/inputcodes.h"

namespace virlo {
namespace {

const std::string kDeleteTitle = "Bekreft sletting";

bool confirmDeletion(App& app, const std::string& text) {
    return app.toolkit.messageBox(text, kDeleteTitle, MessageIcon::Exclamation,
                                  MessageButtons::YesNo) == Answer::Yes;
}

// A selection is used only while it names an existing line; a link selection can outlive its
// line when emptied links are removed.
bool selects(int index, const TextList& list) {
    return index != -1 && index < list.count();
}

void setCellField(App& app, int i, std::string_view tag, std::string_view value) {
    TextList& items = app.store.itemList;
    items.replace(i, setTagValue(items.line(i), tag, value));
}

// Every selected cell takes the colour, written and drawn as one cell would be; the change is
// marked once.
void setColour(App& app, std::int32_t color) {
    State& s = app.state;
    s.currentColor = color;
    const std::vector<int> cells = selectedPlanCells(app);
    for (int i : cells) {
        setCellField(app, i, "cellColor", numberText(s.currentColor));
        drawCell(app, i);
    }
    if (!cells.empty())
        s.markModified();
}

void setFillStyle(App& app, std::int32_t fillStyle) {
    State& s = app.state;
    Store& store = app.store;
    s.currentFillStyle = fillStyle;
    const std::vector<int> cells = selectedPlanCells(app);
    for (int i : cells) {
        const std::int32_t saved =
            roundToInt32(numberValue(getTagValue(store.itemList.line(i), "cellColor")));
        // Painted solid white first, so the old pattern does not show through the new one.
        setCellField(app, i, "cellFillStyle", "0");
        setCellField(app, i, "cellColor", std::to_string(kWhite));
        drawCell(app, i);
        setCellField(app, i, "cellFillStyle", numberText(s.currentFillStyle));
        setCellField(app, i, "cellColor", numberText(saved));
        drawCell(app, i);
    }
    if (!cells.empty())
        s.markModified();
}

// The named entry points below find their key by the name of their menu item.
void applyMenuItem(App& app, std::string_view menuItem) {
    for (const StyleKey& key : styleKeys())
        if (menuItem == key.menuItem)
            applyStyleKey(app, key);
}

// The first character of the text, as a code point; -1 for the empty text.
int firstCodePoint(const std::string& text) {
    if (text.empty())
        return -1;
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = b(0);
    if (lead < 0x80)
        return lead;
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || text.size() < static_cast<size_t>(length))
        return lead;
    int cp = lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k)
        cp = (cp << 6) | (b(static_cast<size_t>(k)) & 0x3F);
    return cp;
}

// Letter case for ASCII and the Latin-1 letters (æ ø å and their kin).
int upperOf(int c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    return c;
}
int lowerOf(int c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    return c;
}

// The selected cell, when it is a line of the plan.
bool cellSelected(const App& app) {
    return selects(app.state.selectedCell, app.store.itemList);
}

} // namespace

void deleteSelectedCells(App& app) {
    const std::vector<int> cells = selectedPlanCells(app);
    if (cells.empty())
        return;
    const std::string question =
        cells.size() > 1
            ? "Vil du slette de " + std::to_string(cells.size()) + " valgte metodene?"
            : "Er du sikker på at du vil slette '" +
                  getTagValue(app.store.itemList.line(cells.front()), "methodName") + "'?";
    if (confirmDeletion(app, question))
        deleteCells(app, cells);
}

void canvas_KeyDown(App& app, int keyCode, int shift) {
    State& s = app.state;
    Store& store = app.store;

    if (keyCode == kF5)
        redrawAll(app);

    if (keyCode == kDelete)
        deleteSelectedCells(app);

    if (keyCode == kDelete && selects(s.selectedLink, store.linkList)) {
        const int j = s.selectedLink;
        const std::string& link = store.linkList.line(j);
        if (confirmDeletion(app, "Er du sikker på at du vil slette koblingen mellom '" +
                                     getTagValue(link, "linkSource") + "' og '" +
                                     getTagValue(link, "linkTarget") + "'?")) {
            store.removeLink(j);
            s.selectedLink = -1;
            redrawAll(app);
            s.markModified();
        }
    }

    if (const StyleKey* key = styleKeyFor(keyCode, shift))
        applyStyleKey(app, *key);

    const std::optional<Direction> arrow = arrowDirection(keyCode);
    if (arrow && shift == 0)
        arrowToCell(app, *arrow);
    if (arrow && shift == kShift)
        nudgeSelection(app, *arrow);

    if (keyCode == kTab && (shift == 0 || shift == kShift))
        tabToCell(app, shift == kShift);

    // F2 and Enter edit the selected method as a double click on it does. Without a current
    // cell (nothing selected, or only a band's cells) they do nothing, where a double click on
    // empty board would add a method; so do the menu keys.
    if ((keyCode == kF2 || keyCode == kEnter) && shift == 0 && cellSelected(app))
        openMethodEditor(app);

    const bool menuKey =
        (keyCode == kMenuKey && shift == 0) || (keyCode == kF10 && shift == kShift);
    if (menuKey && cellSelected(app) && app.windows.showCellMenu)
        app.windows.showCellMenu();
}

void canvas_KeyPress(App& app, int charCode) {
    State& s = app.state;
    const int key = firstCodePoint(s.actionKey);
    if (key != -1 && (charCode == upperOf(key) || charCode == lowerOf(key))) {
        // The window opened here enables the main window again when it closes; a window that
        // is not there yet opens nothing and leaves the main window as it is.
        const auto& open =
            s.selectedCell == -1 ? app.windows.openMethodEditor : app.windows.showMethodInfo;
        if (open) {
            app.toolkit.setMainWindowEnabled(false);
            open();
        }
    }
    if (charCode == '+')
        zoomIn(app);
    if (charCode == '-')
        zoomOut(app);
}

void applyStyleKey(App& app, const StyleKey& key) {
    if (key.ctrl)
        setFillStyle(app, key.value);
    else
        setColour(app, key.value);
}

void setColorMenu1_Click(App& app) {
    applyMenuItem(app, "setColorMenu1");
}
void setColorMenu2_Click(App& app) {
    applyMenuItem(app, "setColorMenu2");
}
void setColorMenu3_Click(App& app) {
    applyMenuItem(app, "setColorMenu3");
}
void setColorMenu4_Click(App& app) {
    applyMenuItem(app, "setColorMenu4");
}
void setColorMenu5_Click(App& app) {
    applyMenuItem(app, "setColorMenu5");
}
void setColorMenu6_Click(App& app) {
    applyMenuItem(app, "setColorMenu6");
}
void setColorMenu7_Click(App& app) {
    applyMenuItem(app, "setColorMenu7");
}
void setColorMenu8_Click(App& app) {
    applyMenuItem(app, "setColorMenu8");
}
void setColorMenu9_Click(App& app) {
    applyMenuItem(app, "setColorMenu9");
}
void setFillMenu1_Click(App& app) {
    applyMenuItem(app, "setFillMenu1");
}
void setFillMenu2_Click(App& app) {
    applyMenuItem(app, "setFillMenu2");
}
void settFillMenu3_Click(App& app) {
    applyMenuItem(app, "settFillMenu3");
}
void setFillMenu4_Click(App& app) {
    applyMenuItem(app, "setFillMenu4");
}
void setFillMenu5_Click(App& app) {
    applyMenuItem(app, "setFillMenu5");
}
void setFillMenu6_Click(App& app) {
    applyMenuItem(app, "setFillMenu6");
}
void setFillMenu7_Click(App& app) {
    applyMenuItem(app, "setFillMenu7");
}

} // namespace virlo
