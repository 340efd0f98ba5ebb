#include <QAbstractEventDispatcher>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/app.h"
#include "board/history.h"
#include "board/selection.h"
#include "board/undo.h"
#include "clipboard/clipboard.h"
#include "files/recovery.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {
namespace {

// Whether a paste has anything to look at; asked of the clipboard only when it changes, since
// on X11 every question is a round trip to the program that owns it.
bool clipboardHoldsSomething() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(kProjectMimeType) || data->hasText());
}

void setAvailable(MainWindow& window, const char* name, bool available) {
    if (QAction* action = window.item(name); action && action->isEnabled() != available)
        action->setEnabled(available);
}

// Back at the document the file holds, the project counts as saved, as after a save.
void afterReplay(App& app) {
    if (app.state.isSaved)
        removeRecoveryCopy();
}

} // namespace

void connectEditCommands(MainWindow& window, App& app) {
    keepEditHistory(app);
    window.setCommand("undoMenu", [&app] {
        if (undoLastStep(app))
            afterReplay(app);
    });
    window.setCommand("redoMenu", [&app] {
        if (redoNextStep(app))
            afterReplay(app);
    });
    window.setCommand("cutMenu", [&app] { cutMethods(app); });
    window.setCommand("copyMethodsMenu", [&app] { copyMethods(app); });
    window.setCommand("pasteMenu", [&app] { pasteMethods(app); });
    window.setCommand("duplicateMenu", [&app] { duplicateMethods(app); });
    window.setCommand("selectAllMenu", [&app] { selectAllCells(app); });

    // The items that cannot act are greyed: looked at whenever the program is about to wait
    // for input. Keys that arrive together may still find an item in the state before the
    // first of them; each command then finds for itself that it cannot act.
    auto pasteable = std::make_shared<bool>(clipboardHoldsSomething());
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &window,
                     [pasteable] { *pasteable = clipboardHoldsSomething(); });
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &window, [&window, &app, pasteable] {
                         const EditHistory* history = editHistory(app);
                         const bool selected = selectedCellCount(app.state) > 0;
                         setAvailable(window, "undoMenu", history && history->canUndo());
                         setAvailable(window, "redoMenu", history && history->canRedo());
                         setAvailable(window, "cutMenu", selected);
                         setAvailable(window, "copyMethodsMenu", selected);
                         setAvailable(window, "duplicateMenu", selected);
                         setAvailable(window, "pasteMenu", *pasteable);
                         setAvailable(window, "selectAllMenu", app.store.itemList.count() > 0);
                     });
}

} // namespace virlo
