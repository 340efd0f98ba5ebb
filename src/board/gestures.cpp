#include "board/gestures.h"

#include <string>

#include "app/app.h"
#include "board/cell.h"
#include "board/hittest.h"
#include "board/links.h"
#include "board/redraw/redraw.h"
#include "board/view.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "platform/inputcodes.h"

namespace virlo {
namespace {

float numberField(std::string_view record, std::string_view tag) {
    return numberFloat(getTagValue(record, tag));
}

// A link index taken from the state may lie beyond the list once emptied links have gone;
// such an index is never drawn.
void drawLinkIfPresent(App& app, int j) {
    if (j >= 0 && j < app.store.linkList.count())
        drawLinks(app, j);
}

// A drag runs from the first move with the left button held on a selected cell to the left
// button's release.
bool dragging(const App& app) {
    return app.canvas.demoRectangle().visible && app.state.selectedCell != -1;
}

} // namespace

void canvas_MouseDown(App& app, int button, int shift, float x, float y) {
    // Another button pressed during a drag is no press of its own: the drag goes on.
    if (dragging(app))
        return;
    State& s = app.state;
    Store& store = app.store;
    s.dragStartX = x;
    s.dragStartY = y;
    // Nothing is drawn before the cases are told apart, so one look-up answers them all.
    const int hit = cellAt(app, x, y);

    if (hit != -1 && button == kLeft && shift == 0) {
        const int previous = s.selectedCell;
        s.selectedCell = hit;
        // Drawing a cell shows whether it is selected: the new one red, the old one black.
        drawCell(app, s.selectedCell);
        if (previous != -1)
            drawCell(app, previous);
        const int previousLink = s.selectedLink;
        s.selectedLink = -1;
        if (previousLink != -1)
            drawLinkIfPresent(app, previousLink);

        // The drag outline starts at the cell's stored corner and reaches its drawn box's far
        // corner; it is shown only once the pointer moves.
        const std::string& item = store.itemList.line(s.selectedCell);
        const std::string& box = store.sizeList.line(s.selectedCell);
        app.canvas.setDemoLeft(numberField(item, "positionX"));
        app.canvas.setDemoTop(numberField(item, "positionY"));
        app.canvas.setDemoWidth(numberField(box, "X2") - app.canvas.demoRectangle().left);
        app.canvas.setDemoHeight(numberField(box, "Y2") - app.canvas.demoRectangle().top);
        return;
    }

    if (hit != -1 && button == kLeft && shift == kShift && s.selectedCell != -1) {
        addLink(app, s.selectedCell, hit);
        const int last = store.linkList.count() - 1;
        if (last >= 0)
            drawLinks(app, last);
        return;
    }

    const int previous = s.selectedCell;
    s.selectedCell = -1;
    if (previous != -1)
        drawCell(app, previous);
    const int previousLink = s.selectedLink;
    s.selectedLink = linkAt(app, x, y);
    if (s.selectedLink > -1)
        drawLinks(app, s.selectedLink);
    if (previousLink != -1)
        drawLinkIfPresent(app, previousLink);
}

void canvas_MouseMove(App& app, int button, int shift, float x, float y) {
    (void)shift;
    State& s = app.state;
    s.newCellX = roundToInt32(x);
    s.newCellY = roundToInt32(y);
    app.toolkit.setCaption("Virlo: " + app.store.projectName + " (" + s.currentFileName +
                           ") (X:" + numberText(roundToInt32(x)) +
                           "   Y:" + numberText(roundToInt32(y)) + ")");

    if (button == kLeft && s.selectedCell != -1) {
        // The record is read on every move, so a cell moved meanwhile is followed correctly.
        const std::string& item = app.store.itemList.line(s.selectedCell);
        app.canvas.setDemoTop(numberField(item, "positionY") + (y - s.dragStartY));
        app.canvas.setDemoLeft(numberField(item, "positionX") + (x - s.dragStartX));
        app.canvas.showDemoRectangle();
    }

    if (button == kRight) {
        app.toolkit.setPointerShape(PointerShape::Move);
        // The board-unit distance is added to the window-unit position as it is; the grabbed
        // point catches up with the pointer over the following moves.
        const float left = static_cast<float>(roundToInt32(app.canvas.left() + (x - s.dragStartX)));
        const float top = static_cast<float>(roundToInt32(app.canvas.top() + (y - s.dragStartY)));
        app.canvas.move(left, top);
        app.toolkit.repaintMainWindow();
        app.toolkit.processPendingEvents();
    }
}

void canvas_MouseUp(App& app, int button, int shift, float x, float y) {
    (void)shift;
    State& s = app.state;
    Store& store = app.store;
    // The drag belongs to the left button; another one let go meanwhile leaves it as it is.
    if (dragging(app) && button != kLeft)
        return;
    if (dragging(app)) {
        const int i = s.selectedCell;
        const std::string& item = store.itemList.line(i);
        const float newX = x + numberField(item, "positionX") - s.dragStartX;
        const float newY = y + numberField(item, "positionY") - s.dragStartY;
        store.itemList.replace(i,
                               setTagValue(store.itemList.line(i), "positionX", numberText(newX)));
        store.itemList.replace(i,
                               setTagValue(store.itemList.line(i), "positionY", numberText(newY)));
        s.markModified();

        // A drop left of or above the board's origin shifts every cell back to a margin of 10
        // and moves the board so the cells stay where the user sees them.
        if (newX < 0) {
            moveAllCells(app, 10 - newX, 0);
            app.canvas.setLeft(newX + 10);
        }
        if (newY < 0) {
            moveAllCells(app, 0, 10 - newY);
            app.canvas.setTop(newY + 10);
        }
        app.toolkit.processPendingEvents();
        app.canvas.hideDemoRectangle();
        redrawAll(app); // which begins by clearing the board
        s.dragStartX = 0;
        s.dragStartY = 0;
    } else if (app.canvas.demoRectangle().visible) {
        // An outline whose cell lost the selection mid-drag goes with the release; left
        // behind, it would make the next plain click a drop.
        app.canvas.hideDemoRectangle();
    }
    app.toolkit.setPointerShape(PointerShape::Default);
}

void addLink(App& app, int source, int target) {
    if (source == target)
        return;
    app.state.markModified();
    Store& store = app.store;
    std::string record = makeLinkRecord(getTagValue(store.itemList.line(source), "methodName"),
                                        getTagValue(store.itemList.line(target), "methodName"));
    if (store.firstLinkIndexOf(record) != -1)
        return;
    store.addLink(std::move(record));
}

void canvas_MouseWheel(App& app, int shift, int notchesX, int notchesY) {
    if (shift == kCtrl) {
        for (int n = 0; n < notchesY; ++n)
            zoomIn(app);
        for (int n = 0; n > notchesY; --n)
            zoomOut(app);
        return;
    }
    if (shift == kShift) {
        notchesX += notchesY;
        notchesY = 0;
    }
    if (notchesX == 0 && notchesY == 0)
        return;
    app.canvas.move(app.canvas.left() + notchesX * kWheelStepMm,
                    app.canvas.top() + notchesY * kWheelStepMm);
}

} // namespace virlo
