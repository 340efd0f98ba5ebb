// The project reader fed arbitrary bytes, then a redraw, a write and the text, HTML and
// method-page exports. The lists must stay in step, the selections inside them, every link
// left after the redraw must name a method, and the written text must scan back to the same
// records whenever no text holds one of the file's own tags.
#include <cstdint>
#include <string>

#include "board/redraw/redraw.h"
#include "core/codec.h"
#include "core/cp1252.h"
#include "core/filetags.h"
#include "export/htmlexport.h"
#include "export/methodinfo.h"
#include "export/textsummary.h"
#include "files/projectfile.h"
#include "fuzz/fuzzapp.h"
#include "support/invariants.h"

using namespace virlo;

namespace {

bool holdsScannerMark(std::string_view text) {
    return fileTagIn(text, kElementMark).has_value();
}

// Whether the format can carry the store as it stands: it has no escaping.
bool writableAsItStands(const App& app) {
    const Store& store = app.store;
    for (const std::string* text : {&store.projectName, &store.projectDescription})
        if (fileTagIn(*text, kElementMark | kHeaderTag))
            return false;
    if (fileTagIn(app.canvas.fontName(), kElementMark | kHeaderTag))
        return false;
    for (int i = 0; i < store.itemList.count(); ++i)
        if (holdsScannerMark(store.itemList.line(i)) ||
            holdsScannerMark(store.getLongDescription(i)))
            return false;
    for (const std::string& link : store.linkList.lines())
        if (holdsScannerMark(link))
            return false;
    return true;
}

void checkWrittenTextScansBack(const App& app) {
    bool lossy = false;
    const std::string bytes = encodeCp1252(projectFileText(app), &lossy);
    if (lossy)
        fuzz::fail("a text read from the code page could not be written in it");
    if (!writableAsItStands(app))
        return;
    const ScannedProject back = scanProjectText(decodeCp1252(bytes));
    const Store& store = app.store;
    if (back.projectName != store.projectName ||
        back.projectDescription != store.projectDescription)
        fuzz::fail("project texts changed");
    if (back.methods.size() != static_cast<size_t>(store.itemList.count()))
        fuzz::fail("method count changed");
    for (int i = 0; i < store.itemList.count(); ++i) {
        const ScannedMethod& m = back.methods[static_cast<size_t>(i)];
        if (trimmedRecord(m.record) != trimmedRecord(store.itemList.line(i)) ||
            m.longDescription != store.getLongDescription(i))
            fuzz::fail("method " + std::to_string(i) + " changed");
    }
    if (back.links.size() != static_cast<size_t>(store.linkList.count()))
        fuzz::fail("link count changed");
    for (int j = 0; j < store.linkList.count(); ++j)
        if (trimmedRecord(back.links[static_cast<size_t>(j)]) !=
            trimmedRecord(store.linkList.line(j)))
            fuzz::fail("link " + std::to_string(j) + " changed");
}

void checkInvariants(const App& app) {
    if (std::string broken = test::brokenInvariant(app, true); !broken.empty())
        fuzz::fail(broken);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static fuzz::FuzzApp f;
    App& app = *f.app;
    f.toolkit.messages.clear();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    loadProjectText(app, decodeCp1252(bytes));
    checkInvariants(app);
    if (f.toolkit.messages.size() > 1)
        fuzz::fail("the parsing message was shown more than once");

    // The selection the next commands see: a cell chosen by the input's first byte.
    const int cells = app.store.itemList.count();
    app.state.selectedCell = cells > 0 && size > 0 ? data[0] % cells : -1;
    redrawAll(app);
    checkInvariants(app);
    checkWrittenTextScansBack(app);
    for (int i = 0; i < app.store.itemList.count(); ++i)
        buildMethodText(app, i);
    htmlDocument(app);
    methodInfoPage(app);
    app.state.selectedCell = -1;
    methodInfoPage(app);
    return 0;
}
