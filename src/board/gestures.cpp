#include "board/gestures.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/cell.h"
#include "board/hittest.h"
#include "board/links.h"
#include "board/redraw/redraw.h"
#include "board/selection.h"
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
// button's release; a rubber band from the first such move after a press on empty board.
bool dragging(const App& app) {
    return app.canvas.demoRectangle().visible && !app.state.bandPressed &&
           app.state.selectedCell != -1;
}
bool banding(const App& app) {
    return app.canvas.demoRectangle().visible && app.state.bandPressed;
}

// The band from the press to the pointer, whichever way the pointer went.
Box bandArea(const State& s, float x, float y) {
    return {std::min(s.dragStartX, x), std::min(s.dragStartY, y), std::max(s.dragStartX, x),
            std::max(s.dragStartY, y)};
}

void clearLinkSelection(App& app) {
    const int previousLink = app.state.selectedLink;
    app.state.selectedLink = -1;
    if (previousLink != -1)
        drawLinkIfPresent(app, previousLink);
}

// The cells selected along with selectedCell lose their mark, except keep; they are drawn after
// the cells the press has already drawn, as the cell that lost the selection is.
void unmarkOthers(App& app, int keep) {
    std::vector<int> others;
    others.swap(app.state.alsoSelectedCells);
    const int count = app.store.itemList.count();
    for (int i : others)
        if (i != keep && i < count)
            drawCell(app, i);
}

// The drag outline, prepared at the press and shown once the pointer moves. One cell's starts
// at its stored corner and reaches its drawn box's far corner; several cells' is the union of
// their drawn boxes, kept as an offset from selectedCell's corner so that a move places it as
// it places one cell's.
void prepareDragOutline(App& app) {
    State& s = app.state;
    Surface& canvas = app.canvas;
    const std::string& item = app.store.itemList.line(s.selectedCell);
    const float x = numberField(item, "positionX");
    const float y = numberField(item, "positionY");
    s.dragOutlineDX = 0;
    s.dragOutlineDY = 0;
    const std::vector<int> cells = selectedPlanCells(app);
    if (cells.size() < 2) {
        const std::string& box = app.store.sizeList.line(s.selectedCell);
        canvas.setDemoLeft(x);
        canvas.setDemoTop(y);
        canvas.setDemoWidth(numberField(box, "X2") - canvas.demoRectangle().left);
        canvas.setDemoHeight(numberField(box, "Y2") - canvas.demoRectangle().top);
        return;
    }
    Box all = drawnCellBox(app, cells.front());
    for (int i : cells) {
        const Box b = drawnCellBox(app, i);
        all = {std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2),
               std::max(all.y2, b.y2)};
    }
    canvas.setDemoLeft(all.x1);
    canvas.setDemoTop(all.y1);
    canvas.setDemoWidth(all.x2 - all.x1);
    canvas.setDemoHeight(all.y2 - all.y1);
    s.dragOutlineDX = all.x1 - x;
    s.dragOutlineDY = all.y1 - y;
}

// Ctrl+click: the cell joins the selection as selectedCell, or leaves it.
void toggleCell(App& app, int hit) {
    State& s = app.state;
    std::vector<int> cells = selectedCells(s);
    int current = hit;
    const auto at = std::lower_bound(cells.begin(), cells.end(), hit);
    if (at != cells.end() && *at == hit) {
        cells.erase(at);
        current = s.selectedCell == hit ? -1 : s.selectedCell;
    } else {
        cells.insert(at, hit);
    }
    selectCells(app, std::move(cells), current);
    clearLinkSelection(app);
    // The drag condition looks at the button and the selection only, so a move may follow.
    if (s.selectedCell != -1)
        prepareDragOutline(app);
}

// The cells the band meets become the selection; none of them is selectedCell, as none was
// clicked.
void selectBand(App& app, float x, float y) {
    const std::vector<int> cells = cellsMeeting(app, bandArea(app.state, x, y));
    app.canvas.hideDemoRectangle();
    selectCells(app, cells, -1);
    if (!cells.empty())
        clearLinkSelection(app);
}

// Every selected cell moves by the pointer's distance from the press.
void dropSelection(App& app, float x, float y) {
    State& s = app.state;
    moveSelectedCells(app, s.dragStartX, s.dragStartY, x, y);
    app.toolkit.processPendingEvents();
    app.canvas.hideDemoRectangle();
    redrawAll(app); // which begins by clearing the board
    s.dragStartX = 0;
    s.dragStartY = 0;
}

} // namespace

void moveSelectedCells(App& app, float fromX, float fromY, float toX, float toY) {
    State& s = app.state;
    TextList& items = app.store.itemList;
    const std::vector<int> cells = selectedPlanCells(app);
    float minX = std::numeric_limits<float>::infinity();
    float minY = std::numeric_limits<float>::infinity();
    for (int i : cells) {
        const std::string& item = items.line(i);
        const float newX = toX + numberField(item, "positionX") - fromX;
        const float newY = toY + numberField(item, "positionY") - fromY;
        items.replace(i, setTagValue(items.line(i), "positionX", numberText(newX)));
        items.replace(i, setTagValue(items.line(i), "positionY", numberText(newY)));
        minX = std::min(minX, newX);
        minY = std::min(minY, newY);
    }
    if (!cells.empty())
        s.markModified();

    if (minX < 0) {
        moveAllCells(app, 10 - minX, 0);
        app.canvas.setLeft(minX + 10);
    }
    if (minY < 0) {
        moveAllCells(app, 0, 10 - minY);
        app.canvas.setTop(minY + 10);
    }
}

void canvas_MouseDown(App& app, int button, int shift, float x, float y) {
    // Another button pressed during a drag or a band is no press of its own: it goes on.
    if (dragging(app) || banding(app))
        return;
    State& s = app.state;
    Store& store = app.store;
    s.bandPressed = false;
    s.collapseAtRelease = false;
    s.dragStartX = x;
    s.dragStartY = y;
    // Nothing is drawn before the cases are told apart, so one look-up answers them all.
    const int hit = cellAt(app, x, y);

    if (hit != -1 && button == kLeft && shift == 0) {
        const int previous = s.selectedCell;
        if (selectedCellCount(s) > 1 && s.cellSelected(hit)) {
            // The press may begin a drag of them all, so every mark stays until the release.
            selectCells(app, selectedCells(s), hit);
            s.collapseAtRelease = true;
        } else {
            s.selectedCell = hit;
            // Drawing a cell shows whether it is selected: the new one red, the old ones black.
            drawCell(app, s.selectedCell);
            if (previous != -1)
                drawCell(app, previous);
            unmarkOthers(app, hit);
        }
        clearLinkSelection(app);
        prepareDragOutline(app);
        return;
    }

    if (hit != -1 && button == kLeft && shift == kCtrl) {
        toggleCell(app, hit);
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
    unmarkOthers(app, -1);
    const int previousLink = s.selectedLink;
    s.selectedLink = linkAt(app, x, y);
    if (s.selectedLink > -1)
        drawLinks(app, s.selectedLink);
    if (previousLink != -1)
        drawLinkIfPresent(app, previousLink);
    s.bandPressed = hit == -1 && button == kLeft && shift == 0;
}

void canvas_MouseMove(App& app, int button, int shift, float x, float y) {
    (void)shift;
    State& s = app.state;
    s.newCellX = roundToInt32(x);
    s.newCellY = roundToInt32(y);
    app.toolkit.setCaption("Virlo: " + app.store.projectName + " (" + s.currentFileName +
                           ") (X:" + numberText(roundToInt32(x)) +
                           "   Y:" + numberText(roundToInt32(y)) + ")");

    if (button == kLeft && s.bandPressed) {
        const Box area = bandArea(s, x, y);
        app.canvas.setDemoLeft(area.x1);
        app.canvas.setDemoTop(area.y1);
        app.canvas.setDemoWidth(area.x2 - area.x1);
        app.canvas.setDemoHeight(area.y2 - area.y1);
        app.canvas.showDemoRectangle();
    } else if (button == kLeft && s.selectedCell != -1) {
        // The record is read on every move, so a cell moved meanwhile is followed correctly.
        const std::string& item = app.store.itemList.line(s.selectedCell);
        app.canvas.setDemoTop(numberField(item, "positionY") + (y - s.dragStartY) +
                              s.dragOutlineDY);
        app.canvas.setDemoLeft(numberField(item, "positionX") + (x - s.dragStartX) +
                               s.dragOutlineDX);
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
    // The drag and the band belong to the left button; another one let go meanwhile leaves
    // them as they are.
    if ((dragging(app) || banding(app)) && button != kLeft)
        return;
    bool dropped = false;
    if (banding(app)) {
        selectBand(app, x, y);
    } else if (dragging(app)) {
        dropSelection(app, x, y);
        dropped = true;
    } else if (app.canvas.demoRectangle().visible) {
        // An outline whose cell lost the selection mid-drag goes with the release; left
        // behind, it would make the next plain click a drop.
        app.canvas.hideDemoRectangle();
    }
    if (button == kLeft) {
        // A click on one of several selected cells, not dragged, selects that cell alone.
        if (s.collapseAtRelease && !dropped && s.selectedCell != -1)
            selectCells(app, {s.selectedCell}, s.selectedCell);
        s.collapseAtRelease = false;
        s.bandPressed = false;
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
