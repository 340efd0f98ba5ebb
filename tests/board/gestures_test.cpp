/*
 * Drives the board's mouse handlers with presses, moves and releases and checks what they leave in
 * the state, the store, the canvas and the test toolkit. A press selects a cell or link and
 * records where a drag starts, a move shows the outline or pans, and a release writes the new
 * position into the cell's record. The handlers share the selection, the drag start and the
 * outline rectangle, so the order of calls matters and several tests interleave buttons to probe
 * it. Other tests call addLink directly to check how a repeated link is recognised.
 */
#include <QTest>

#include "board/gestures.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "editfixture.h"
#include "platform/inputcodes.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;
using test::addCell;
using test::addLinkRecord;
using test::cellField;

namespace {

// A started program with cells A at (40, 30) and B at (100, 50); A's box is (39, 29)-(66, 41),
// B's (99, 49)-(126, 61).
struct Board {
    // The saved flag and the event counter are reset last, so that a later change in either comes
    // from the gesture under test and not from the set-up.
    Board() {
        t.start();
        addCell(app(), "A", 40, 30);
        addCell(app(), "B", 100, 50);
        app().state.isSaved = true;
        t.toolkit.pendingEventRuns = 0; // start-up lets them run once
    }
    App& app() { return *t.app; }
    State& state() { return t.app->state; }
    Store& store() { return t.app->store; }
    // Press and release at one point with no move between them, so no outline is shown and nothing
    // should be dropped.
    void click(int button, int shift, float x, float y) {
        canvas_MouseDown(app(), button, shift, x, y);
        canvas_MouseUp(app(), button, shift, x, y);
    }
    // The move in the middle is essential: it makes the outline visible, and a release without a
    // visible outline drops nothing. Only the distance between the two points counts, not where in
    // the cell it is grabbed.
    void drag(float fromX, float fromY, float toX, float toY) {
        canvas_MouseDown(app(), kLeft, 0, fromX, fromY);
        canvas_MouseMove(app(), kLeft, 0, toX, toY);
        canvas_MouseUp(app(), kLeft, 0, toX, toY);
    }
    test::TestApp t;
};

} // namespace

// Each test builds its own Board, so no selection, outline or link carries over from one to the
// next.
class GesturesTest : public QObject {
    Q_OBJECT
private slots:
    void pressOnCellSelectsItAndPreparesTheOutline() {
        Board b;
        // A link is marked as selected beforehand, so the -1 below shows that pressing on a cell
        // clears the link selection.
        b.state().selectedLink = 0;
        addLinkRecord(b.app(), "A", "B", 66, 35, 99, 55);
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        QCOMPARE(b.state().selectedCell, 0);
        QCOMPARE(b.state().selectedLink, -1);
        QCOMPARE(b.state().dragStartX, 45.f);
        QCOMPARE(b.state().dragStartY, 35.f);
        // From the stored corner to the far corner of the drawn box, not yet shown.
        const FeedbackRectangle& r = b.app().canvas.demoRectangle();
        QCOMPARE(r.left, 40.f);
        QCOMPARE(r.top, 30.f);
        // The outline starts at the record's position (40, 30), not at the box corner (39, 29),
        // which lies one unit of margin further out. Its far corner is the box's: 66 - 40 = 26
        // wide and 41 - 30 = 11 high.
        QCOMPARE(r.width, 26.f);
        QCOMPARE(r.height, 11.f);
        QVERIFY(!r.visible);

        canvas_MouseDown(b.app(), kLeft, 0, 110, 55);
        QCOMPARE(b.state().selectedCell, 1);
    }

    void pressOnEmptyBoardDeselects() {
        Board b;
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        // Marks the end of the list so far, so that only operations added by the second press are
        // examined.
        const size_t drawnBefore = b.app().canvas.displayList().size();
        canvas_MouseDown(b.app(), kLeft, 0, 80, 100);
        QCOMPARE(b.state().selectedCell, -1);
        QCOMPARE(b.state().selectedLink, -1);
        // The cell that lost the selection is painted again, outlined in black.
        const auto& ops = b.app().canvas.displayList();
        QVERIFY(ops.size() > drawnBefore);
        bool outlinedBlack = false;
        // Each rectangle overwrites the result, so it is the last one painted that must have the
        // black outline.
        for (size_t k = drawnBefore; k < ops.size(); ++k)
            if (ops[k].kind == DrawKind::Rectangle)
                outlinedBlack = ops[k].pen.color == kBlack;
        QVERIFY(outlinedBlack);
    }

    // Every press that is not a plain, Ctrl+ or Shift+left press on a cell clears the cell
    // selection and picks the link under the pointer.
    void otherPressesSelectTheLinkUnderThePointer_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("cellSelectedBefore");
        QTest::newRow("right") << kRight << 0 << true;
        QTest::newRow("middle") << kMiddle << 0 << true;
        QTest::newRow("left and right") << (kLeft | kRight) << 0 << true;
        QTest::newRow("alt+left") << kLeft << kAlt << true;
        // Shift and Ctrl each have a meaning of their own on a cell, but held together they count
        // as neither.
        QTest::newRow("shift+ctrl+left") << kLeft << (kShift | kCtrl) << true;
        // Without a selected cell there is no source to link from, so Shift+left falls back to
        // picking a link.
        QTest::newRow("shift+left, nothing selected") << kLeft << kShift << false;
    }
    void otherPressesSelectTheLinkUnderThePointer() {
        QFETCH(int, button);
        QFETCH(int, shift);
        QFETCH(bool, cellSelectedBefore);
        Board b;
        // A line across cell B.
        addLinkRecord(b.app(), "A", "B", 0, 200, 50, 200);
        // This line runs at y = 55 from x = 90 to 140, right across B's box. The press at (110,
        // 55.5) is therefore inside the cell and half a unit from the line, and the link must win.
        // The first link lies far off at y = 200, so index 1 can't come from simply taking the
        // first.
        addLinkRecord(b.app(), "B", "A", 90, 55, 140, 55);
        b.state().selectedCell = cellSelectedBefore ? 1 : -1;
        canvas_MouseDown(b.app(), button, shift, 110, 55.5f);
        QCOMPARE(b.state().selectedCell, -1);
        QCOMPARE(b.state().selectedLink, 1);
        QCOMPARE(b.store().linkList.count(), 2);
        QVERIFY(b.state().isSaved);

        // (110, 70) is below B's box, which ends at y = 61, and 15 units from the line, so the
        // press hits nothing and clears the link selection.
        canvas_MouseDown(b.app(), button, shift, 110, 70);
        QCOMPARE(b.state().selectedLink, -1);
    }

    void pressAndReleaseWithoutMoveChangesNothing() {
        Board b;
        const std::vector<std::string> before = b.store().itemList.lines();
        b.click(kLeft, 0, 45, 35);
        QCOMPARE(b.state().selectedCell, 0);
        QVERIFY(b.store().itemList.lines() == before);
        QVERIFY(b.state().isSaved);
        QVERIFY(!b.app().canvas.demoRectangle().visible);
        // A drop lets pending events run once, so a count of 0 shows that the release never went
        // down the drop path.
        QCOMPARE(b.t.toolkit.pendingEventRuns, 0);
        QCOMPARE(b.t.toolkit.pointer, PointerShape::Default);
    }

    void dragShowsTheOutlineAndDropMovesTheCell() {
        Board b;
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        // The pointer moves by (-15, +2) from the press at (45, 35), which takes the outline from
        // (40, 30) to (25, 32).
        canvas_MouseMove(b.app(), kLeft, 0, 30, 37);
        const FeedbackRectangle& r = b.app().canvas.demoRectangle();
        QVERIFY(r.visible);
        QCOMPARE(r.left, 25.f);
        QCOMPARE(r.top, 32.f);
        QCOMPARE(r.width, 26.f);
        // The offset is measured from the press, not from the previous move: 15.5 - 45 = -29.5,
        // and 40 - 29.5 = 10.5.
        canvas_MouseMove(b.app(), kLeft, 0, 15.5f, 35);
        QCOMPARE(r.left, 10.5f);
        QCOMPARE(r.top, 30.f);

        // Pending events run once the position is written and before the outline goes.
        std::string positionSeen;
        bool outlineSeen = false;
        // The hook samples the record and the outline in the middle of the release, the only
        // moment at which their order can be seen. Both are checked after the release has
        // returned.
        b.t.toolkit.onPendingEvents = [&] {
            positionSeen = cellField(b.app(), 0, "positionX");
            outlineSeen = b.app().canvas.demoRectangle().visible;
        };
        canvas_MouseUp(b.app(), kLeft, 0, 15.5f, 35);
        QCOMPARE(cellField(b.app(), 0, "positionX"), " 10.5");
        QCOMPARE(cellField(b.app(), 0, "positionY"), " 30");
        QCOMPARE(positionSeen, " 10.5");
        QVERIFY(outlineSeen);
        QVERIFY(!r.visible);
        QVERIFY(!b.state().isSaved);
        // The drag start is cleared with the drop, so that the next gesture doesn't measure from
        // an old point.
        QCOMPARE(b.state().dragStartX, 0.f);
        QCOMPARE(b.state().dragStartY, 0.f);
        QCOMPARE(b.state().selectedCell, 0);
        QCOMPARE(b.t.toolkit.pendingEventRuns, 1);
        QCOMPARE(b.t.toolkit.pointer, PointerShape::Default);
        // The rest of the record is as it was.
        QCOMPARE(cellField(b.app(), 0, "methodName"), "A");
        QCOMPARE(cellField(b.app(), 1, "positionX"), " 100");
        // The board was painted afresh from the moved record.
        QVERIFY(!b.app().canvas.displayList().empty());
    }

    // A cell dropped at a negative x is placed at 10 and every other cell is pushed by the same
    // amount, which keeps their distances. Here 10 - (-30) = 40, so B goes from 100 to 140, while
    // y stays untouched. The canvas moves to -30 + 10 = -20.
    void dropLeftOfTheBoardShiftsEveryCell() {
        Board b;
        b.drag(45, 35, -25, 35); // newX = -30
        QCOMPARE(cellField(b.app(), 0, "positionX"), " 10");
        QCOMPARE(cellField(b.app(), 1, "positionX"), " 140");
        QCOMPARE(cellField(b.app(), 0, "positionY"), " 30");
        QCOMPARE(cellField(b.app(), 1, "positionY"), " 50");
        QCOMPARE(b.app().canvas.left(), -20.f);
        QCOMPARE(b.app().canvas.top(), 0.f);
    }

    void dropLeftOfAndAboveTheBoardShiftsBothWays() {
        Board b;
        // The two axes are shifted independently. Vertically the push is 10 - (-5.5) = 15.5, which
        // takes B from 50 to 65.5, and the canvas top becomes -5.5 + 10 = 4.5.
        b.drag(45, 35, -25, -0.5f); // newX = -30, newY = -5.5
        QCOMPARE(cellField(b.app(), 0, "positionX"), " 10");
        QCOMPARE(cellField(b.app(), 0, "positionY"), " 10");
        QCOMPARE(cellField(b.app(), 1, "positionX"), " 140");
        QCOMPARE(cellField(b.app(), 1, "positionY"), " 65.5");
        QCOMPARE(b.app().canvas.left(), -20.f);
        QCOMPARE(b.app().canvas.top(), 4.5f);
    }

    // Wherever a cell is dropped, its whole box ends up on the board, so it can be seen and
    // grabbed again: the board grows past a box that reaches beyond its edge.
    void aDroppedCellStandsWhollyOnTheBoard_data() {
        QTest::addColumn<float>("toX"); // A is grabbed at (45, 35), five units into its corner
        QTest::addColumn<float>("toY");
        // The corner lands at 40 + (125 - 45) = 120, inside the 130 units, but the box reaches
        // about 26 units further and would stick out.
        QTest::newRow("corner just inside the right edge") << 125.f << 35.f;
        QTest::newRow("corner on the right edge") << 134.69f << 35.f; // drawn at x = 130
        QTest::newRow("corner on the bottom edge") << 45.f << 105.f;
        QTest::newRow("past both edges") << 140.f << 110.f;
        // A lands at -30, so B is pushed 40 units to x = 140, past the old edge at 130. The cell
        // that needs room here is not the one dragged.
        QTest::newRow("left of the board, pushing B to the edge") << -25.f << 35.f;
    }
    void aDroppedCellStandsWhollyOnTheBoard() {
        QFETCH(float, toX);
        QFETCH(float, toY);
        Board b;
        b.app().canvas.setWidth(260); // 130 × 100 board units at zoom 2
        b.app().canvas.setHeight(200);
        b.drag(45, 35, toX, toY);
        // Boxes are stored in board units and the canvas is measured in window units, so its size
        // is divided by the zoom before comparing.
        const float zoom = b.state().zoomFactor;
        // Every cell is checked, since a drop to the left also moves cells that were not dragged.
        for (int i = 0; i < b.store().itemList.count(); ++i) {
            const std::string& box = b.store().sizeList.line(i);
            QVERIFY(numberValue(getTagValue(box, "X2")) <= b.app().canvas.width() / zoom);
            QVERIFY(numberValue(getTagValue(box, "Y2")) <= b.app().canvas.height() / zoom);
        }
    }

    void releaseWithoutSelectionOrOutlineDropsNothing() {
        Board b;
        // A left move over empty board with nothing selected draws a band, which moves nothing.
        canvas_MouseDown(b.app(), kLeft, 0, 80, 100);
        canvas_MouseMove(b.app(), kLeft, 0, 90, 110);
        canvas_MouseUp(b.app(), kLeft, 0, 90, 110);
        QVERIFY(!b.app().canvas.demoRectangle().visible);
        QVERIFY(b.state().isSaved);
        QCOMPARE(b.t.toolkit.pendingEventRuns, 0);
        // Moves with other buttons do not drag the selected cell.
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        // The left button must be the only one held for a move to start dragging. Left and right
        // together, or no button at all, leave the outline hidden.
        canvas_MouseMove(b.app(), kLeft | kRight, 0, 60, 35);
        canvas_MouseMove(b.app(), 0, 0, 60, 35);
        QVERIFY(!b.app().canvas.demoRectangle().visible);
    }

    // Another button pressed and released while a cell is dragged leaves the drag as it was:
    // releasing the left button drops the cell where the pointer is, the outline goes, and a
    // later click without a move changes nothing.
    void aSecondButtonDuringADragLeavesNoTrace_data() {
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("releasedFirst"); // the second button before the left one
        QTest::newRow("right, released first") << kRight << true;
        QTest::newRow("right, released after the left") << kRight << false;
        QTest::newRow("middle, released first") << kMiddle << true;
        QTest::newRow("middle, released after the left") << kMiddle << false;
    }
    void aSecondButtonDuringADragLeavesNoTrace() {
        QFETCH(int, second);
        QFETCH(bool, releasedFirst);
        Board b;
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        canvas_MouseMove(b.app(), kLeft, 0, 50, 40);
        // Outside a drag, a right or middle press clears the cell selection. Here it must not, or
        // the left release would have no cell to drop.
        canvas_MouseDown(b.app(), second, 0, 50, 40);
        canvas_MouseMove(b.app(), kLeft | second, 0, 52, 42);
        if (releasedFirst) {
            canvas_MouseUp(b.app(), second, 0, 52, 42);
            QCOMPARE(cellField(b.app(), 0, "positionX"), " 40"); // not dropped yet
            // The drag goes on after the second button is up, and the drop uses this later point
            // instead of (52, 42).
            canvas_MouseMove(b.app(), kLeft, 0, 55, 45);
            canvas_MouseUp(b.app(), kLeft, 0, 55, 45);
        } else {
            canvas_MouseUp(b.app(), kLeft, 0, 55, 45);
            // By now the cell has been dropped, so this late release must neither move it again
            // nor bring the outline back.
            canvas_MouseUp(b.app(), second, 0, 55, 45);
        }
        // Both orders end at the same place: (55, 45) is (+10, +10) from the press, so A goes from
        // (40, 30) to (50, 40).
        QCOMPARE(cellField(b.app(), 0, "positionX"), " 50");
        QCOMPARE(cellField(b.app(), 0, "positionY"), " 40");
        QVERIFY(!b.app().canvas.demoRectangle().visible);
        QCOMPARE(b.state().selectedCell, 0);

        // The drop marked the project as modified. Setting the flag back lets the click below show
        // that it changes nothing itself.
        b.state().isSaved = true;
        const std::vector<std::string> before = b.store().itemList.lines();
        b.click(kLeft, 0, 110, 55);
        QCOMPARE(b.state().selectedCell, 1);
        QVERIFY(b.state().isSaved);
        QVERIFY(b.store().itemList.lines() == before);
        QVERIFY(!b.app().canvas.demoRectangle().visible);
    }

    // An outline left without a selected cell (a key took the selection mid-drag) goes with
    // the release, so the next click drops nothing.
    void aReleaseWithoutSelectionHidesTheOutline() {
        Board b;
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        canvas_MouseMove(b.app(), kLeft, 0, 50, 40);
        // Sets the state directly to stand for the key press, leaving the outline visible with no
        // cell that it belongs to.
        b.state().selectedCell = -1;
        canvas_MouseUp(b.app(), kLeft, 0, 50, 40);
        QVERIFY(!b.app().canvas.demoRectangle().visible);
        b.click(kLeft, 0, 110, 55);
        QVERIFY(b.state().isSaved);
    }

    // The first click picks the source and the Shift+click the target. The source stays selected
    // afterwards, so the opposite link needs a plain click on B first.
    void shiftClickLinksTheSelectedCell() {
        Board b;
        b.click(kLeft, 0, 45, 35);
        b.click(kLeft, kShift, 110, 55);
        QCOMPARE(b.store().linkList.count(), 1);
        QCOMPARE(b.store().linkList.line(0), makeLinkRecord("A", "B"));
        // Link records and link boxes are parallel lists matched by index, so both must grow by
        // one.
        QCOMPARE(b.store().linkSizeList.count(), 1);
        QVERIFY(!b.state().isSaved);
        QCOMPARE(b.state().selectedCell, 0);

        // The other direction is another link.
        b.click(kLeft, 0, 110, 55);
        b.click(kLeft, kShift, 45, 35);
        QCOMPARE(b.store().linkList.count(), 2);
        QCOMPARE(b.store().linkList.line(1), makeLinkRecord("B", "A"));
    }

    void shiftClickOnTheSelectedCellAddsNothing() {
        Board b;
        b.click(kLeft, 0, 45, 35);
        // (50, 36) is still inside A's own box, so source and target would be the same cell and no
        // link is made.
        b.click(kLeft, kShift, 50, 36);
        QCOMPARE(b.store().linkList.count(), 0);
        QVERIFY(b.state().isSaved);
        QCOMPARE(b.state().selectedCell, 0);
    }

    void shiftClickOnALinkedCellOnlyMarksModified() {
        Board b;
        addLinkRecord(b.app(), "A", "B");
        b.click(kLeft, 0, 45, 35);
        b.click(kLeft, kShift, 110, 55);
        // The existing link is recognised and neither list grows, yet the saved flag is still
        // cleared.
        QCOMPARE(b.store().linkList.count(), 1);
        QCOMPARE(b.store().linkSizeList.count(), 1);
        QVERIFY(!b.state().isSaved);
    }

    void addLinkAppendsTheTaggedPlaceholder() {
        Board b;
        addLink(b.app(), 0, 1);
        QCOMPARE(b.store().linkList.line(0), makeLinkRecord("A", "B"));
        // A new link has no end points yet, so its box entry holds the tagged placeholder at the
        // same index as the link.
        QCOMPARE(b.store().linkSizeList.line(0), std::string(kTaggedBoxPlaceholder));
    }

    // The duplicate test answers from the link list as it is now.
    void duplicateTestFollowsTheLinkList() {
        Board b;
        addCell(b.app(), "C", 200, 50);
        addLink(b.app(), 0, 1);
        addLink(b.app(), 1, 2);
        // Repeats the first link after another has been added, so the test must search the whole
        // list and not just compare with the last entry. The count stays at 2.
        addLink(b.app(), 0, 1);
        QCOMPARE(b.store().linkList.count(), 2);
        // Emptied by a redraw, then removed: the same link can be made again.
        b.store().linkList.replace(0, "");
        addLink(b.app(), 1, 2);
        QCOMPARE(b.store().linkList.count(), 2);
        addLink(b.app(), 0, 1);
        QCOMPARE(b.store().linkList.count(), 3);
        // The link and its box are removed together to keep the two lists the same length.
        b.store().linkList.remove(2);
        b.store().linkSizeList.remove(2);
        addLink(b.app(), 0, 1);
        QCOMPARE(b.store().linkList.count(), 3);
        QCOMPARE(b.store().linkList.line(2), makeLinkRecord("A", "B"));
        // A link read from a file carries separators, so it is not the same text.
        b.store().linkList.clear();
        b.store().linkSizeList.clear();
        // The comparison is on the whole record text. The line breaks and tab around this one make
        // it differ, so the same pair of names is added a second time.
        b.store().linkList.append("\r\n\t" + makeLinkRecord("A", "B") + "\r\n");
        b.store().linkSizeList.append(std::string(kPlainBoxPlaceholder));
        addLink(b.app(), 0, 1);
        QCOMPARE(b.store().linkList.count(), 2);
    }

    // A Shift+press on B adds the link but leaves A selected, and it also sets the drag start to
    // (110, 55). Moving on to (120, 60) with the button held therefore drags A by (+10, +5), from
    // (40, 30) to (50, 35), while B stays put.
    void dragAfterLinkingMovesTheSource() {
        Board b;
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        canvas_MouseUp(b.app(), kLeft, 0, 45, 35);
        canvas_MouseDown(b.app(), kLeft, kShift, 110, 55);
        canvas_MouseMove(b.app(), kLeft, kShift, 120, 60);
        canvas_MouseUp(b.app(), kLeft, kShift, 120, 60);
        QCOMPARE(b.store().linkList.count(), 1);
        QCOMPARE(cellField(b.app(), 0, "positionX"), " 50");
        QCOMPARE(cellField(b.app(), 0, "positionY"), " 35");
        QCOMPARE(cellField(b.app(), 1, "positionX"), " 100");
    }

    void moveWritesTheCaptionAndTheNewCellPosition_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("file");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("newX");
        QTest::addColumn<int>("newY");
        // 120.4 rounds to 120, and 45.5 lies halfway and goes to the even 46. A number that isn't
        // negative has a blank where a minus sign would stand.
        QTest::newRow("named project") << "Lager"
                                       << "lager.vlp" << 120.4f << 45.5f
                                       << "Virlo: Lager (lager.vlp) (X: 120   Y: 46)" << 120 << 46;
        // Both values lie halfway: -3.5 goes to -4 and 2.5 to 2. Empty names leave their places in
        // the caption empty, with the blanks and brackets kept.
        QTest::newRow("halves to even")
            << ""
            << "" << -3.5f << 2.5f << "Virlo:  () (X:-4   Y: 2)" << -4 << 2;
        // -0.4 rounds to zero and must be shown without a minus sign.
        QTest::newRow("zero") << "P"
                              << "" << 0.4f << -0.4f << "Virlo: P () (X: 0   Y: 0)" << 0 << 0;
    }
    void moveWritesTheCaptionAndTheNewCellPosition() {
        QFETCH(QString, project);
        QFETCH(QString, file);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QString, caption);
        QFETCH(int, newX);
        QFETCH(int, newY);
        Board b;
        b.store().projectName = project.toStdString();
        b.state().currentFileName = file.toStdString();
        // Caption and new cell position follow the pointer whichever button is held. Nothing was
        // pressed first, so no drag is in progress.
        for (int button : {0, kLeft, kRight}) {
            canvas_MouseMove(b.app(), button, 0, x, y);
            QCOMPARE(QString::fromStdString(b.t.toolkit.currentCaption), caption);
            QCOMPARE(b.state().newCellX, newX);
            QCOMPARE(b.state().newCellY, newY);
        }
    }

    void rightDragPansTheBoard() {
        Board b;
        // Starts the canvas away from the origin, so that a pan that sets the position instead of
        // adding to it would be noticed: 3 + 10 = 13 and 4 + 5 = 9.
        b.app().canvas.move(3, 4);
        canvas_MouseDown(b.app(), kRight, 0, 50, 40);
        const int repaints = b.t.toolkit.repaints;
        canvas_MouseMove(b.app(), kRight, 0, 60, 45);
        QCOMPARE(b.app().canvas.left(), 13.f);
        QCOMPARE(b.app().canvas.top(), 9.f);
        QCOMPARE(b.t.toolkit.pointer, PointerShape::Move);
        QCOMPARE(b.t.toolkit.repaints, repaints + 1);
        QCOMPARE(b.t.toolkit.pendingEventRuns, 1);
        // Whole window units, halves to even: 13 + 2.5 gives 16 (15.5 → 16), 9 + 0.5 gives 10
        // (9.5 → 10); then 16 + 0.5 → 16, 10 - 2.5 → 8 (7.5 → 8).
        canvas_MouseMove(b.app(), kRight, 0, 52.5f, 40.5f);
        QCOMPARE(b.app().canvas.left(), 16.f);
        QCOMPARE(b.app().canvas.top(), 10.f);
        canvas_MouseMove(b.app(), kRight, 0, 50.5f, 37.5f);
        QCOMPARE(b.app().canvas.left(), 16.f);
        QCOMPARE(b.app().canvas.top(), 8.f);
        canvas_MouseUp(b.app(), kRight, 0, 50.5f, 37.5f);
        QCOMPARE(b.t.toolkit.pointer, PointerShape::Default);
        // Panning is no edit.
        QVERIFY(b.state().isSaved);
        // The right press cleared the cell selection as usual, and panning has not set a new one.
        QCOMPARE(b.state().selectedCell, -1);
    }
};

VIRLO_TEST(GesturesTest)
#include "gestures_test.moc"
