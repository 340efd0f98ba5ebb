#include "board/keys.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/app.h"
#include "board/cell.h"
#include "board/redraw.h"
#include "board/view.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "platform/inputcodes.h"

namespace virlo {
namespace {

const std::string kDeleteTitle = "Bekreft sletting";

// Digit d takes the colour of palette entry d + 6 (light grey .. white).
constexpr std::array<std::int32_t, 9> kDigitColors = {
    12632256, 8421504, 16711680, 65280, 16776960, 255, 16711935, 65535, 16777215};
// Ctrl+d; the pattern 1 (no fill) has no key.
constexpr std::array<std::int32_t, 7> kDigitFillStyles = {0, 2, 3, 4, 5, 6, 7};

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

} // namespace

void canvas_KeyDown(App& app, int keyCode, int shift) {
    State& s = app.state;
    Store& store = app.store;

    if (keyCode == kF5)
        redrawAll(app);

    if (keyCode == kDelete && selects(s.selectedCell, store.itemList)) {
        const int i = s.selectedCell;
        const std::string name = getTagValue(store.itemList.line(i), "methodName");
        if (confirmDeletion(app, "Er du sikker på at du vil slette '" + name + "'?")) {
            store.removeMethod(i);
            s.selectedCell = -1;
            // The redraw also drops the links that named the removed method.
            redrawAll(app);
            s.markModified();
        }
    }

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

    if (shift == 0 && keyCode >= kDigit1 && keyCode <= kDigit1 + 8) {
        s.currentColor = kDigitColors[static_cast<size_t>(keyCode - kDigit1)];
        if (selects(s.selectedCell, store.itemList)) {
            setCellField(app, s.selectedCell, "cellColor", numberText(s.currentColor));
            s.markModified();
            drawCell(app, s.selectedCell);
        }
    }

    if (shift == kCtrl && keyCode >= kDigit1 && keyCode <= kDigit1 + 6) {
        s.currentFillStyle = kDigitFillStyles[static_cast<size_t>(keyCode - kDigit1)];
        if (selects(s.selectedCell, store.itemList)) {
            const int i = s.selectedCell;
            const std::int32_t saved =
                roundToInt32(numberValue(getTagValue(store.itemList.line(i), "cellColor")));
            // Painted solid white first, so the old pattern does not show through the new one.
            setCellField(app, i, "cellFillStyle", "0");
            setCellField(app, i, "cellColor", std::to_string(kWhite));
            drawCell(app, i);
            setCellField(app, i, "cellFillStyle", numberText(s.currentFillStyle));
            setCellField(app, i, "cellColor", numberText(saved));
            drawCell(app, i);
            s.markModified();
        }
    }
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

void setColorMenu1_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 0, 0);
}
void setColorMenu2_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 1, 0);
}
void setColorMenu3_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 2, 0);
}
void setColorMenu4_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 3, 0);
}
void setColorMenu5_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 4, 0);
}
void setColorMenu6_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 5, 0);
}
void setColorMenu7_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 6, 0);
}
void setColorMenu8_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 7, 0);
}
void setColorMenu9_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 8, 0);
}
void setFillMenu1_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 0, kCtrl);
}
void setFillMenu2_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 1, kCtrl);
}
void settFillMenu3_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 2, kCtrl);
}
void setFillMenu4_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 3, kCtrl);
}
void setFillMenu5_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 4, kCtrl);
}
void setFillMenu6_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 5, kCtrl);
}
void setFillMenu7_Click(App& app) {
    canvas_KeyDown(app, kDigit1 + 6, kCtrl);
}

} // namespace virlo
