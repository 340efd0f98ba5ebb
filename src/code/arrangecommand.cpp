#include "code/arrangecommand.h"

#include <string>

#include "app/app.h"
#include "code/boardarrangement.h"
#include "core/codec.h"

namespace virlo {
namespace {

bool hasNamedCell(const App& app) {
    const TextList& items = app.store.itemList;
    for (int i = 0; i < items.count(); ++i)
        if (!tagValueIn(items.line(i), "methodName").empty())
            return true;
    return false;
}

} // namespace

void arrangeBoard(App& app) {
    Toolkit& toolkit = app.toolkit;
    if (!hasNamedCell(app)) {
        toolkit.beep(); // nothing on the board to arrange
        return;
    }
    std::string failure;
    ArrangeOptions options;
    // The bar lets the windows repaint, and once shown takes the press on "Avbryt"; running
    // the pending events here instead would let a click or a key start another command on
    // the board before the window is up, in the middle of this one.
    options.progress = [&toolkit](std::int64_t done, std::int64_t total) {
        toolkit.progress(done, total);
    };
    options.cancelled = [&toolkit] { return toolkit.progressCancelled(); };
    options.failure = &failure;
    toolkit.beginCancellableProgress("Ordner brettet …");
    const std::optional<std::vector<CellPosition>> positions = arrangedPositions(app, options);
    toolkit.endProgress();

    if (positions)
        placeCells(app, *positions);
    else if (!failure.empty())
        toolkit.messageBox("Brettet kunne ikke ordnes: " + failure, "", MessageIcon::Critical,
                           MessageButtons::Ok);
}

} // namespace virlo
