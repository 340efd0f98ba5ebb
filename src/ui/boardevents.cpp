#include <utility>

#include "app/app.h"
#include "board/gestures.h"
#include "board/keys.h"
#include "board/methodeditor.h"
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

    // Menu items act on the board whatever has the keyboard focus.
    const std::pair<const char*, void (*)(App&)> items[] = {
        {"setColorMenu1", setColorMenu1_Click}, {"setColorMenu2", setColorMenu2_Click},
        {"setColorMenu3", setColorMenu3_Click}, {"setColorMenu4", setColorMenu4_Click},
        {"setColorMenu5", setColorMenu5_Click}, {"setColorMenu6", setColorMenu6_Click},
        {"setColorMenu7", setColorMenu7_Click}, {"setColorMenu8", setColorMenu8_Click},
        {"setColorMenu9", setColorMenu9_Click}, {"setFillMenu1", setFillMenu1_Click},
        {"setFillMenu2", setFillMenu2_Click},   {"settFillMenu3", settFillMenu3_Click},
        {"setFillMenu4", setFillMenu4_Click},   {"setFillMenu5", setFillMenu5_Click},
        {"setFillMenu6", setFillMenu6_Click},   {"setFillMenu7", setFillMenu7_Click},
    };
    for (const auto& [name, click] : items)
        window.setCommand(name, [&app, click = click] { click(app); });
}

} // namespace virlo
