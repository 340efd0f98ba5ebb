#include "app/app.h"
#include "board/gestures.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/methodeditor.h"
#include "board/stylekeys.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectBoardEvents(MainWindow& window, App& app) {
    BoardHandlers& h = window.board()->handlers();
    // Each event is one user action: what it changes is one step of the history.
    const auto oneAction = [&app](auto handler) {
        return [&app, handler](auto... arguments) {
            const UserAction action(app);
            handler(app, arguments...);
        };
    };
    h.mouseDown = oneAction(canvas_MouseDown);
    h.mouseMove = [&app](int button, int shift, float x, float y) {
        const UserAction action(app);
        // A pointer moved with no button held only looks: a run of nudges goes on past it.
        if (EditHistory* history = editHistory(app); history && button == 0)
            history->actionOnlyLooks();
        canvas_MouseMove(app, button, shift, x, y);
    };
    h.mouseUp = oneAction(canvas_MouseUp);
    h.doubleClick = oneAction(canvas_DblClick);
    h.keyDown = oneAction(canvas_KeyDown);
    h.keyPress = oneAction(canvas_KeyPress);
    h.wheel = oneAction(canvas_MouseWheel);

    // The colour and fill-style items, one for each style key, act on the board whatever has
    // the keyboard focus.
    for (const StyleKey& key : styleKeys())
        window.setCommand(key.menuItem, [&app, &key] { applyStyleKey(app, key); });
}

} // namespace virlo
