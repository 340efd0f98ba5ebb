#include "app/app.h"
#include "board/gestures.h"
#include "board/keys.h"
#include "board/methodeditor.h"
#include "board/stylekeys.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectBoardEvents(MainWindow& window, App& app) {
    BoardHandlers& h = window.board()->handlers();
    h.mouseDown = [&app](int button, int shift, float x, float y) {
        canvas_MouseDown(app, button, shift, x, y);
    };
    h.mouseMove = [&app](int button, int shift, float x, float y) {
        canvas_MouseMove(app, button, shift, x, y);
    };
    h.mouseUp = [&app](int button, int shift, float x, float y) {
        canvas_MouseUp(app, button, shift, x, y);
    };
    h.doubleClick = [&app] { canvas_DblClick(app); };
    h.keyDown = [&app](int keyCode, int shift) { canvas_KeyDown(app, keyCode, shift); };
    h.keyPress = [&app](int charCode) { canvas_KeyPress(app, charCode); };
    h.wheel = [&app](int shift, int notchesX, int notchesY) {
        canvas_MouseWheel(app, shift, notchesX, notchesY);
    };

    // The colour and fill-style items, one for each style key, act on the board whatever has
    // the keyboard focus.
    for (const StyleKey& key : styleKeys())
        window.setCommand(key.menuItem, [&app, &key] { applyStyleKey(app, key); });
}

} // namespace virlo
