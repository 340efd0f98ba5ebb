/*
 * Drives the board widget of a running application with made-up mouse and key events, then checks
 * the store, the saved flag, the window and the painted pixels. Each test builds its own Board, so
 * no selection, pan or edit carries over to the next. Clicks are aimed through the boxes in the
 * store's size list, which is why cells are added and the board redrawn before the first event. A
 * typical test selects a cell, acts on it, and compares both what changed and what had to stay as
 * it was.
 */
#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "board/editfixture.h"
#include "board/stylekeys.h"
#include "board/view.h"
#include "platform/qt/surfacepainter.h"
#include "board/redraw/redraw.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;
using test::cellField;

namespace {

// The pixel at the centre of cell i's drawn box.
QPoint cellCentre(const App& app, const BoardWidget* canvas, int i) {
    // The size list holds each box as tagged text in board units, so the corners are averaged
    // first and then scaled to pixels. With X1 = 10, X2 = 30 and 2 pixels per unit the result is x
    // = 40; a fraction is cut off. Ask again after a drag or zoom, since both the box and the
    // scale may have changed.
    const std::string& box = app.store.sizeList.line(i);
    const double ppu = canvas->pixelsPerUnit();
    auto value = [&](const char* tag) { return numberValue(getTagValue(box, tag)); };
    return QPoint(static_cast<int>((value("X1") + value("X2")) / 2 * ppu),
                  static_cast<int>((value("Y1") + value("Y2")) / 2 * ppu));
}

// A move has no button of its own, so the buttons held during the drag go in the buttons argument.
// sendEvent returns after the widget has handled the event, so a test can check the result on the
// next line.
void moveWith(QWidget* w, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Narrowed to float so that expected values go through the same precision as the canvas positions
// they are compared with.
float boardX(const BoardWidget* canvas, int pixel) {
    return static_cast<float>(canvas->toBoard(QPointF(pixel, 0)).x());
}

// Two cells drawn on the real board: A at (20, 20) and B at (80, 20).
struct Board {
    // The order of the addCell calls fixes the indexes the tests use: A is 0 and B is 1.
    Board() {
        canvas = gui.window->findChild<BoardWidget*>("canvas");
        test::addCell(app(), "A", 20, 20);
        test::addCell(app(), "B", 80, 20);
        redrawAll(app());
        // Set last, after the cells are added and drawn, so that a false flag later comes from
        // what the test did.
        app().state.isSaved = true;
    }
    App& app() { return *gui.app; }
    test::GuiApp gui;
    // Points into the window that gui holds, so it is good only as long as gui is. It stays null
    // if the window has no child of that name.
    BoardWidget* canvas = nullptr;
};

} // namespace

class BoardEditingTest : public QObject {
    Q_OBJECT
private slots:
    void selectDragAndDrop() {
        Board b;
        QVERIFY(b.canvas);
        const QPoint a = cellCentre(b.app(), b.canvas, 0);
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, a);
        QCOMPARE(b.app().state.selectedCell, 0);
        QVERIFY(b.app().state.isSaved);

        // Both offsets are positive, so a drop has to raise X and Y alike.
        const QPoint to = a + QPoint(40, 25);
        QTest::mousePress(b.canvas, Qt::LeftButton, {}, a);
        moveWith(b.canvas, to, Qt::LeftButton);
        QVERIFY(b.app().canvas.demoRectangle().visible);
        QVERIFY(b.gui.window->windowTitle().startsWith("Virlo:  () (X:"));
        QTest::mouseRelease(b.canvas, Qt::LeftButton, {}, to);

        QVERIFY(!b.app().canvas.demoRectangle().visible);
        QVERIFY(!b.app().state.isSaved);
        // The cell moves by the pointer's travel in board units, starting from A's X of 20. If the
        // press lies at 30 and the release at 50, the expected X is 50 + 20 - 30 = 40.
        const float expectedX = boardX(b.canvas, to.x()) + 20.f - boardX(b.canvas, a.x());
        QCOMPARE(static_cast<float>(numberValue(cellField(b.app(), 0, "positionX"))), expectedX);
        QVERIFY(numberValue(cellField(b.app(), 0, "positionY")) > 20);
        // Stored numbers are text with a leading space, so the comparison must include it. B has
        // to stay where it was.
        QCOMPARE(cellField(b.app(), 1, "positionX"), " 80");
        QCOMPARE(b.app().state.selectedCell, 0);
    }

    // The right button pressed and let go in the middle of a drag: the left button's release
    // still drops the cell, the outline goes, and a later click changes nothing.
    void aRightPressDuringADragLeavesNoTrace() {
        Board b;
        const QPoint a = cellCentre(b.app(), b.canvas, 0);
        const QPoint to = a + QPoint(40, 25);
        QTest::mousePress(b.canvas, Qt::LeftButton, {}, a);
        moveWith(b.canvas, to, Qt::LeftButton);
        // The right button is the one that changed, while the state lists both as held. In the
        // release below, the left button alone is still down.
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(to), b.canvas->mapToGlobal(QPointF(to)),
                          Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(b.canvas, &right);
        QMouseEvent rightUp(QEvent::MouseButtonRelease, QPointF(to),
                            b.canvas->mapToGlobal(QPointF(to)), Qt::RightButton, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b.canvas, &rightUp);
        QTest::mouseRelease(b.canvas, Qt::LeftButton, {}, to);
        QVERIFY(!b.app().canvas.demoRectangle().visible);
        QVERIFY(numberValue(cellField(b.app(), 0, "positionY")) > 20);

        // The drop has changed the board, so the flag is set again; a drag left unfinished would
        // show in the next click as a moved cell or a cleared flag.
        b.app().state.isSaved = true;
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, 1));
        QCOMPARE(b.app().state.selectedCell, 1);
        QVERIFY(b.app().state.isSaved);
        QCOMPARE(cellField(b.app(), 1, "positionX"), " 80");
    }

    void shiftClickLinks() {
        Board b;
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, 0));
        // The link runs from the selected cell to the one clicked with Shift, so A must be
        // selected first. A stays selected afterwards.
        QTest::mouseClick(b.canvas, Qt::LeftButton, Qt::ShiftModifier,
                          cellCentre(b.app(), b.canvas, 1));
        QCOMPARE(b.app().store.linkList.count(), 1);
        QCOMPARE(b.app().store.linkList.line(0), makeLinkRecord("A", "B"));
        QCOMPARE(b.app().state.selectedCell, 0);
        QVERIFY(!b.app().state.isSaved);
        // The new link is drawn: its end points replace the placeholder.
        QVERIFY(b.app().store.linkSizeList.line(0) != std::string(kTaggedBoxPlaceholder));
    }

    void rightDragPans() {
        Board b;
        const QPoint from(300, 300);
        QTest::mousePress(b.canvas, Qt::RightButton, {}, from);
        moveWith(b.canvas, from + QPoint(30, 15), Qt::RightButton);
        QCOMPARE(b.gui.window->cursor().shape(), Qt::SizeAllCursor);
        // Only the difference of two positions is used, so the board's current offset cancels out.
        const float dx = boardX(b.canvas, 330) - boardX(b.canvas, 300);
        // The pan lands on whole units: a travel of 10.4 gives 10. nearbyint takes an exact half
        // to the even neighbour by default, so 10.5 gives 10 too.
        QCOMPARE(b.app().canvas.left(), std::nearbyint(dx));
        QVERIFY(b.app().canvas.left() > 0);
        QVERIFY(b.app().canvas.top() > 0);
        QCOMPARE(b.canvas->x(),
                 static_cast<int>(std::lround(b.app().canvas.left() * b.canvas->pixelsPerMm())));
        QTest::mouseRelease(b.canvas, Qt::RightButton, {}, from + QPoint(30, 15));
        QCOMPARE(b.gui.window->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(cellField(b.app(), 0, "positionX"), " 20");
        QVERIFY(b.app().state.isSaved);
    }

    // The second press of a double click is a press like any other: a pan that follows starts
    // from it, with the right button as with the left.
    void aPanAfterADoubleClickStartsFromItsSecondPress() {
        Board b;
        const QPoint first(300, 300);
        // Placed 40 pixels from the first press so the two starting points can be told apart: a
        // pan measured from the first would cover 70 pixels instead of 30.
        const QPoint second(340, 300);
        QTest::mousePress(b.canvas, Qt::RightButton, {}, first);
        QTest::mouseRelease(b.canvas, Qt::RightButton, {}, first);
        // Qt delivers the second press of a double click as this event type in place of an
        // ordinary press.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(second),
                                b.canvas->mapToGlobal(QPointF(second)), Qt::RightButton,
                                Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(b.canvas, &doubleClick);
        QCOMPARE(b.app().state.dragStartX, boardX(b.canvas, second.x()));

        const float leftBefore = b.app().canvas.left();
        moveWith(b.canvas, second + QPoint(30, 0), Qt::RightButton);
        const float dx = boardX(b.canvas, 370) - boardX(b.canvas, 340);
        QCOMPARE(b.app().canvas.left(), leftBefore + std::nearbyint(dx));
        QTest::mouseRelease(b.canvas, Qt::RightButton, {}, second + QPoint(30, 0));
    }

    // The keypad's Delete is Delete; only the keypad's digits are not the board's keys.
    void deleteKeysAsk_data() {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Delete") << int(Qt::NoModifier);
        QTest::newRow("keypad Delete") << int(Qt::KeypadModifier);
    }
    void deleteKeysAsk() {
        QFETCH(int, modifiers);
        Board b;
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, 0));
        QString text;
        // The answer must be set up before the key press, because the question comes up while the
        // key is being handled.
        test::answerNextMessageBox("Nei", &text);
        QTest::keyClick(b.canvas, Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(text, "Er du sikker på at du vil slette 'A'?");
        QCOMPARE(b.app().store.itemList.count(), 2);
    }

    void deleteWithConfirmation() {
        Board b;
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, 0));
        QTest::mouseClick(b.canvas, Qt::LeftButton, Qt::ShiftModifier,
                          cellCentre(b.app(), b.canvas, 1));
        // Linking left A selected, so B is clicked again to be the cell that gets deleted while a
        // link still points to it.
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, 1));
        QCOMPARE(b.app().state.selectedCell, 1);
        b.app().state.isSaved = true;

        QString text, title;
        test::answerNextMessageBox("Nei", &text, &title);
        QTest::keyClick(b.canvas, Qt::Key_Delete);
        QCOMPARE(text, "Er du sikker på at du vil slette 'B'?");
        QCOMPARE(title, "Bekreft sletting");
        QCOMPARE(b.app().store.itemList.count(), 2);
        QVERIFY(b.app().state.isSaved);

        // Confirming removes B together with the link from A, and leaves nothing selected.
        test::answerNextMessageBox("Ja");
        QTest::keyClick(b.canvas, Qt::Key_Delete);
        QCOMPARE(b.app().store.itemList.count(), 1);
        QCOMPARE(cellField(b.app(), 0, "methodName"), "A");
        QCOMPARE(b.app().store.linkList.count(), 0);
        QCOMPARE(b.app().state.selectedCell, -1);
        QVERIFY(!b.app().state.isSaved);
    }

    void styleKeysAndMenus() {
        Board b;
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, 0));
        QTest::keyClick(b.canvas, Qt::Key_3);
        QCOMPARE(cellField(b.app(), 0, "cellColor"), " 16711680");
        // With Ctrl the digit picks the fill pattern, and the colour set before must survive.
        QTest::keyClick(b.canvas, Qt::Key_5, Qt::ControlModifier);
        QCOMPARE(cellField(b.app(), 0, "cellFillStyle"), " 5");
        QCOMPARE(cellField(b.app(), 0, "cellColor"), " 16711680");
        // The keypad digits are not colour keys.
        QTest::keyClick(b.canvas, Qt::Key_1, Qt::KeypadModifier);
        QCOMPARE(cellField(b.app(), 0, "cellColor"), " 16711680");
        QCOMPARE(b.app().state.currentColor, 16711680);

        // The menu items act without the board having the focus.
        b.canvas->clearFocus();
        QAction* cross = b.gui.window->item("setFillMenu7");
        QAction* yellow = b.gui.window->item("setColorMenu8");
        QVERIFY(cross && cross->isEnabled());
        QVERIFY(yellow && yellow->isEnabled());
        cross->trigger();
        yellow->trigger();
        QCOMPARE(cellField(b.app(), 0, "cellFillStyle"), " 7");
        // Red is the low byte of a colour number: 65535 is 255 + 255 * 256, red and green
        // together.
        QCOMPARE(cellField(b.app(), 0, "cellColor"), " 65535");
        for (const StyleKey& key : styleKeys())
            QVERIFY2(b.gui.window->item(key.menuItem)->isEnabled(), key.menuItem);
    }

    // A cell selected and then deselected shows as the board painted afresh shows it: nothing
    // of its red drawing stays round its text or in the gaps of its hatch.
    void aCellDrawnAgainInPlaceLeavesNoTraceOfTheDrawingBefore_data() {
        QTest::addColumn<int>("pattern");
        QTest::newRow("solid") << 0;
        QTest::newRow("horizontal") << 2;
        QTest::newRow("rising") << 4;
        QTest::newRow("cross") << 7;
    }
    void aCellDrawnAgainInPlaceLeavesNoTraceOfTheDrawingBefore() {
        QFETCH(int, pattern);
        Board b;
        test::addCell(b.app(), "Skravert", 40, 45, 12632256, pattern);
        test::addLinkRecord(b.app(), "A", "Skravert");
        redrawAll(b.app());
        const QRect shown = b.canvas->visibleRegion().boundingRect();
        auto painted = [&] {
            return b.canvas->grab(shown).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage fresh = painted();
        const QPoint centre = cellCentre(b.app(), b.canvas, 2);
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, centre);
        QCOMPARE(b.app().state.selectedCell, 2);
        // Selecting must change the picture, or the comparison after deselecting would prove
        // nothing.
        QVERIFY(painted() != fresh);
        // A click on empty board near the right edge of the visible part clears the selection.
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, QPoint(shown.right() - 5, centre.y()));
        QCOMPARE(b.app().state.selectedCell, -1);
        QCOMPARE(painted(), fresh);
        // Also compared with a picture rendered from the whole surface, so a fault shared by both
        // grabs would still show.
        QCOMPARE(renderSurface(b.app().canvas, b.canvas->pixelsPerMm()).copy(shown), fresh);
    }

    // The window keeps the pixels of what it shows and paints only what is drawn after them:
    // after presses that draw see-through cells in place again and again, a drag, a zoom and a
    // new background, it shows what painting the whole picture shows.
    void theWindowShowsWhatPaintingTheWholePictureShows() {
        Board b;
        test::addCell(b.app(), "Skravert", 40, 45, 255, 4);
        test::addCell(b.app(), "Gjennomsiktig", 55, 50, 65280, 1);
        test::addLinkRecord(b.app(), "A", "Skravert");
        redrawAll(b.app());
        // Compares the visible part of the widget with the same part of a full rendering, and
        // names the step when they differ.
        auto same = [&](const char* after) {
            const QRect shown = b.canvas->visibleRegion().boundingRect();
            const QImage painted = b.canvas->grab(shown).toImage().convertToFormat(
                QImage::Format_RGB32);
            const QImage whole =
                renderSurface(b.app().canvas, b.canvas->pixelsPerMm()).copy(shown);
            if (painted != whole)
                qWarning("different after %s", after);

            return painted == whole;
        };
        QVERIFY(same("the redraw"));
        // Eighteen presses move the selection round three cells, so see-through fills are drawn
        // repeatedly over the same place; any colour that built up would show.
        for (int k = 0; k < 6; ++k)
            for (int i : {2, 3, 0})
                QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, i));
        QVERIFY(same("presses"));
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, 1));
        QVERIFY(same("one press"));
        redrawAll(b.app());
        QVERIFY(same("a redraw"));
        // A redraw with more to draw than before: the kept pixels are no longer of its picture.
        test::addCell(b.app(), "Ny", 110, 60, 16711680, 6);
        redrawAll(b.app());
        QVERIFY(same("a cell added and the board redrawn"));
        const QPoint from = cellCentre(b.app(), b.canvas, 2);
        QTest::mousePress(b.canvas, Qt::LeftButton, {}, from);
        moveWith(b.canvas, from + QPoint(30, 12), Qt::LeftButton);
        QTest::mouseRelease(b.canvas, Qt::LeftButton, {}, from + QPoint(30, 12));
        QVERIFY(same("a drag"));
        zoomIn(b.app());
        QVERIFY(same("a zoom"));
        QTest::mouseClick(b.canvas, Qt::LeftButton, {}, cellCentre(b.app(), b.canvas, 3));
        // No redraw is asked for here, so the new background alone must bring the window up to
        // date.
        b.app().canvas.setBackgroundColor(12632256);
        QVERIFY(same("a new background"));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file, not a header.
VIRLO_TEST(BoardEditingTest)
#include "board_editing_test.moc"
