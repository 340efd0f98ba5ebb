// The settings reader fed arbitrary bytes, its settings put in force and a small plan drawn
// with them: the keys read as the codec reads them, and every box drawn stays finite.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/settings.h"
#include "board/redraw/redraw.h"
#include "core/codec.h"
#include "core/cp1252.h"
#include "core/numbers.h"
#include "core/records.h"
#include "fuzz/fuzzapp.h"
#include "support/invariants.h"

using namespace virlo;

namespace {

// Boxes are kept as text records, so each corner goes through getTagValue and numberValue before
// the test. One infinite or NaN corner stops the run with the whole record printed.
void checkBoxesFinite(const TextList& boxes) {
    for (const std::string& box : boxes.lines())
        for (const char* tag : {"X1", "Y1", "X2", "Y2"})
            if (!std::isfinite(numberValue(getTagValue(box, tag))))
                fuzz::fail("a box that is not finite: " + box);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static fuzz::FuzzApp f;
    App& app = *f.app;
    const std::string text =
        decodeCp1252(std::string_view(reinterpret_cast<const char*>(data), size));
    // Parsing is compared with a direct getTagValue on the same text, so a malformed or repeated
    // tag must be resolved alike by both. doubleDraw goes through truthValue first, because the
    // setting holds a truth value and not the text.
    const Settings settings = parseConfig(text);
    if (settings.fontName != getTagValue(text, "fontName") ||
        settings.actionKey != getTagValue(text, "actionKey") ||
        settings.doubleDraw != truthValue(getTagValue(text, "doubleDraw")))
        fuzz::fail("a key was not read as the codec reads it");

    // The app is static and outlives this input, so the methods and link of the previous run must
    // go before the same plan is added again.
    app.store.clearLists();
    app.store.addMethod(
        makeItemRecord({" 10", " 10", "Alpha", "Beta gamma delta epsilon", " 16777215", " 2"}), "");
    app.store.addMethod(makeItemRecord({" 200", " 40", "Gamma", "", " 255", " 0"}), "");
    app.store.addLink(makeLinkRecord("Alpha", "Gamma"));
    applySettings(app, settings);
    // The redraw comes after applySettings, so the boxes checked below are computed under the
    // settings just read.
    redrawAll(app);
    if (std::string broken = test::brokenInvariant(app, true); !broken.empty())
        fuzz::fail(broken);
    checkBoxesFinite(app.store.sizeList);
    checkBoxesFinite(app.store.linkSizeList);
    return 0;
}
