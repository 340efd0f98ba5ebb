#include <QTest>
#include <vector>

#include "board/gestures.h"
#include "board/keys.h"
#include "board/selection.h"
#include "core/records.h"
#include "editfixture.h"
#include "platform/inputcodes.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;
using namespace virlo::test; // the edit fixture's cells, links and snapshots

namespace {

using Cells = std::vector<int>;

// Cells A (40, 30), B (100, 50), C (40, 100) and D (160, 100), with the procedures "la" .. "ld"
// and the links A→B, B→C, B→D. Boxes: A (39, 29)-(66, 41), B (99, 49)-(126, 61),
// C (39, 99)-(66, 111), D (159, 99)-(186, 111).
struct Board {
    Board() {
        t.start();
        addCell(app(), "A", 40, 30, kWhite, 0, "la");
        addCell(app(), "B", 100, 50, kWhite, 0, "lb");
        addCell(app(), "C", 40, 100, 65535, 0, "lc");
        addCell(app(), "D", 160, 100, kWhite, 0, "ld");
        addLinkRecord(app(), "A", "B", 66, 35, 99, 55);
        addLinkRecord(app(), "B", "C", 99, 61, 66, 99);
        addLinkRecord(app(), "B", "D", 126, 61, 159, 99);
        app().state.isSaved = true;
        t.toolkit.pendingEventRuns = 0; // start-up lets them run once
    }
    App& app() { return *t.app; }
    State& state() { return t.app->state; }
    Store& store() { return t.app->store; }
    const FeedbackRectangle& outline() const { return t.app->canvas.demoRectangle(); }
    void click(int shift, float x, float y) {
        canvas_MouseDown(app(), kLeft, shift, x, y);
        canvas_MouseUp(app(), kLeft, shift, x, y);
    }
    void drag(int shift, float fromX, float fromY, float toX, float toY) {
        canvas_MouseDown(app(), kLeft, shift, fromX, fromY);
        canvas_MouseMove(app(), kLeft, shift, toX, toY);
        canvas_MouseUp(app(), kLeft, shift, toX, toY);
    }
    // A and B by Ctrl+click, B the last.
    void selectAAndB() {
        click(kCtrl, 45, 35);
        click(kCtrl, 110, 55);
    }
    // A and C, which start white and yellow, C the last.
    void selectAAndC() {
        click(kCtrl, 45, 35);
        click(kCtrl, 45, 106);
    }
    Cells selected() const { return selectedCells(t.app->state); }
    test::TestApp t;
};

} // namespace

Q_DECLARE_METATYPE(Cells)

class SelectionTest : public QObject {
    Q_OBJECT
private slots:
    // The band is drawn from each corner of the rectangle to the opposite one; every time it
    // selects the cells whose boxes meet it, edges included, and changes nothing else.
    void rubberBandSelectsTheCellsItMeets_data() {
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("right");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<Cells>("cells");
        QTest::newRow("just left of A") << 0.f << 0.f << 38.9f << 35.f << Cells{};
        QTest::newRow("touching A's left edge") << 0.f << 0.f << 39.f << 35.f << Cells{0};
        QTest::newRow("just inside A's left edge") << 0.f << 20.f << 39.5f << 50.f << Cells{0};
        QTest::newRow("just above A") << 50.f << 0.f << 80.f << 28.9f << Cells{};
        QTest::newRow("touching A's top edge") << 50.f << 0.f << 80.f << 29.f << Cells{0};
        QTest::newRow("touching A's far corner") << 66.f << 41.f << 90.f << 45.f << Cells{0};
        QTest::newRow("just past A's far corner") << 66.1f << 41.1f << 90.f << 45.f << Cells{};
        QTest::newRow("around A and B") << 30.f << 20.f << 130.f << 70.f << Cells{0, 1};
        QTest::newRow("a line through A and C") << 50.f << 0.f << 50.f << 200.f << Cells{0, 2};
        QTest::newRow("the whole board") << 0.f << 0.f << 200.f << 200.f << Cells{0, 1, 2, 3};
    }
    void rubberBandSelectsTheCellsItMeets() {
        QFETCH(float, left);
        QFETCH(float, top);
        QFETCH(float, right);
        QFETCH(float, bottom);
        QFETCH(Cells, cells);
        const struct {
            float fromX, fromY, toX, toY;
        } ways[] = {{left, top, right, bottom},
                    {right, bottom, left, top},
                    {right, top, left, bottom},
                    {left, bottom, right, top}};
        for (const auto& w : ways) {
            Board b;
            b.click(0, 110, 55); // B selected before
            const Snapshot before(b.app());
            canvas_MouseDown(b.app(), kLeft, 0, w.fromX, w.fromY);
            canvas_MouseMove(b.app(), kLeft, 0, w.toX, w.toY);
            QVERIFY(b.outline().visible);
            QCOMPARE(b.outline().left, left);
            QCOMPARE(b.outline().top, top);
            QCOMPARE(b.outline().width, right - left);
            QCOMPARE(b.outline().height, bottom - top);
            canvas_MouseUp(b.app(), kLeft, 0, w.toX, w.toY);
            QCOMPARE(b.selected(), cells);
            QCOMPARE(b.state().selectedCell, -1);
            QVERIFY(!b.outline().visible);
            QVERIFY(Snapshot(b.app()) == before);
            QCOMPARE(b.t.toolkit.pendingEventRuns, 0);
        }
    }

    // The press on empty board selects the link under it, as a click does; a band that meets a
    // cell takes that selection away, one that meets none leaves it.
    void rubberBandClearsTheLinkSelectionWhenItSelects_data() {
        QTest::addColumn<float>("toX");
        QTest::addColumn<float>("toY");
        QTest::addColumn<int>("link");
        QTest::newRow("meets B") << 100.f << 50.f << -1;
        QTest::newRow("meets nothing") << 80.f << 40.f << 0;
    }
    void rubberBandClearsTheLinkSelectionWhenItSelects() {
        QFETCH(float, toX);
        QFETCH(float, toY);
        QFETCH(int, link);
        Board b;
        b.drag(0, 70, 37, toX, toY); // pressed on the line A→B
        QCOMPARE(b.state().selectedLink, link);
        QCOMPARE(b.selected().empty(), link != -1);
    }

    void pressAndReleaseOnEmptyBoardIsAPlainClick() {
        Board b;
        b.selectAAndB();
        const size_t drawn = b.app().canvas.displayList().size();
        b.click(0, 80, 80);
        QVERIFY(b.selected().empty());
        QCOMPARE(b.state().selectedCell, -1);
        QVERIFY(!b.outline().visible);
        // Both cells that lost the mark are drawn again.
        QCOMPARE(paintedFills(b.app(), drawn).size(), size_t{2});
        // A Ctrl press on empty board is no band either: it clears the selection and picks
        // the link under the pointer.
        b.click(kCtrl, 45, 35);
        b.drag(kCtrl, 70, 37, 200, 200);
        QVERIFY(b.selected().empty());
        QCOMPARE(b.state().selectedLink, 0);
        QVERIFY(!b.outline().visible);
    }

    // A second button pressed and released during a band neither restarts nor ends it.
    void aSecondButtonDuringABandLeavesIt() {
        Board b;
        canvas_MouseDown(b.app(), kLeft, 0, 0, 0);
        canvas_MouseMove(b.app(), kLeft, 0, 20, 20);
        canvas_MouseDown(b.app(), kRight, 0, 20, 20);
        canvas_MouseUp(b.app(), kRight, 0, 20, 20);
        QVERIFY(b.outline().visible);
        canvas_MouseMove(b.app(), kLeft, 0, 50, 35);
        canvas_MouseUp(b.app(), kLeft, 0, 50, 35);
        QCOMPARE(b.selected(), Cells{0});
    }

    void ctrlClickAddsAndRemovesCells() {
        Board b;
        b.state().selectedLink = 2;
        const struct {
            float x, y;
            Cells selected;
            int current;
        } steps[] = {
            {45, 35, {0}, 0},     // A joins
            {110, 55, {0, 1}, 1}, // B joins and becomes the current cell, A stays
            {45, 106, {0, 1, 2}, 2}, {45, 35, {1, 2}, 2}, // A, not the current cell, leaves
            {45, 106, {1}, -1}, // the current cell leaves: none is current
            {110, 55, {}, -1},
        };
        for (const auto& step : steps) {
            b.click(kCtrl, step.x, step.y);
            QCOMPARE(b.selected(), step.selected);
            QCOMPARE(b.state().selectedCell, step.current);
            QCOMPARE(b.state().selectedLink, -1);
        }
        QVERIFY(b.state().isSaved);
        QVERIFY(!b.outline().visible);
    }

    // A plain press on a cell of the selection keeps the others for a drag; released where it
    // was pressed, it leaves that cell alone selected. On a cell outside the selection, the
    // selection is that cell at once.
    void plainClickOnAGroupCellCollapsesTheSelectionAtRelease() {
        Board b;
        b.selectAAndB();
        const Snapshot before(b.app());
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        QCOMPARE(b.selected(), (Cells{0, 1}));
        QCOMPARE(b.state().selectedCell, 0);
        const size_t drawn = b.app().canvas.displayList().size();
        canvas_MouseUp(b.app(), kLeft, 0, 45, 35);
        QCOMPARE(b.selected(), Cells{0});
        QCOMPARE(b.state().selectedCell, 0);
        QCOMPARE(paintedFills(b.app(), drawn).size(), size_t{1}); // B, unmarked
        QVERIFY(Snapshot(b.app()) == before);

        b.click(kCtrl, 45, 106);
        canvas_MouseDown(b.app(), kLeft, 0, 170, 105);
        QCOMPARE(b.selected(), Cells{3});
        QCOMPARE(b.state().selectedCell, 3);
    }

    void groupDragMovesEveryCellWithOneOutline() {
        Board b;
        b.selectAAndB();
        const std::uint64_t changes = b.state().changeCount;
        canvas_MouseDown(b.app(), kLeft, 0, 45, 35);
        canvas_MouseMove(b.app(), kLeft, 0, 55.5f, 40);
        // The union of A's and B's boxes, moved with the pointer.
        QVERIFY(b.outline().visible);
        QCOMPARE(b.outline().left, 49.5f);
        QCOMPARE(b.outline().top, 34.f);
        QCOMPARE(b.outline().width, 87.f);
        QCOMPARE(b.outline().height, 32.f);
        canvas_MouseUp(b.app(), kLeft, 0, 55.5f, 40);
        QCOMPARE(cellField(b.app(), 0, "positionX"), " 50.5");
        QCOMPARE(cellField(b.app(), 0, "positionY"), " 35");
        QCOMPARE(cellField(b.app(), 1, "positionX"), " 110.5");
        QCOMPARE(cellField(b.app(), 1, "positionY"), " 55");
        QCOMPARE(cellField(b.app(), 2, "positionX"), " 40");
        QCOMPARE(b.state().changeCount, changes + 1);
        QCOMPARE(b.t.toolkit.pendingEventRuns, 1);
        QVERIFY(!b.outline().visible);
        QCOMPARE(b.state().dragStartX, 0.f);
        // The dragged cells stay selected, the grabbed one current.
        QCOMPARE(b.selected(), (Cells{0, 1}));
        QCOMPARE(b.state().selectedCell, 0);
    }

    // A and B caught by a band, B is grabbed and A goes furthest past the origin: the board
    // shifts once on each axis, by A's new position, and every cell moves with it.
    void groupDropPastTheOriginShiftsTheBoardOnce() {
        Board b;
        b.drag(0, 30, 20, 130, 70);
        QCOMPARE(b.selected(), (Cells{0, 1}));
        b.drag(0, 105, 55, 34.5f, 9.75f); // A to (-30.5, -15.25), B to (29.5, 4.75)
        QCOMPARE(cellField(b.app(), 0, "positionX"), " 10");
        QCOMPARE(cellField(b.app(), 0, "positionY"), " 10");
        QCOMPARE(cellField(b.app(), 1, "positionX"), " 70");
        QCOMPARE(cellField(b.app(), 1, "positionY"), " 30");
        QCOMPARE(cellField(b.app(), 2, "positionX"), " 80.5");
        QCOMPARE(cellField(b.app(), 2, "positionY"), " 125.25");
        QCOMPARE(b.app().canvas.left(), -20.5f);
        QCOMPARE(b.app().canvas.top(), -5.25f);
        QCOMPARE(b.t.toolkit.pendingEventRuns, 1);
    }

    void colourKeyColoursEverySelectedCell() {
        Board b;
        b.selectAAndC();
        const std::uint64_t changes = b.state().changeCount;
        const size_t drawn = b.app().canvas.displayList().size();
        canvas_KeyDown(b.app(), 54, 0);
        QCOMPARE(b.state().currentColor, 255);
        QCOMPARE(cellField(b.app(), 0, "cellColor"), " 255");
        QCOMPARE(cellField(b.app(), 1, "cellColor"), numberText(kWhite));
        QCOMPARE(cellField(b.app(), 2, "cellColor"), " 255");
        QCOMPARE(b.state().changeCount, changes + 1);
        const std::vector<Fill> fills = paintedFills(b.app(), drawn);
        QCOMPARE(fills.size(), size_t{2});
        QCOMPARE(fills[1].color, 255);
    }

    // Each cell is painted solid white and then with its own colour and the new pattern.
    void fillKeyStylesEverySelectedCell() {
        Board b;
        b.selectAAndC();
        const std::uint64_t changes = b.state().changeCount;
        const size_t drawn = b.app().canvas.displayList().size();
        canvas_KeyDown(b.app(), 53, kCtrl);
        QCOMPARE(cellField(b.app(), 0, "cellFillStyle"), " 5");
        QCOMPARE(cellField(b.app(), 0, "cellColor"), numberText(kWhite));
        QCOMPARE(cellField(b.app(), 1, "cellFillStyle"), " 0");
        QCOMPARE(cellField(b.app(), 2, "cellFillStyle"), " 5");
        QCOMPARE(cellField(b.app(), 2, "cellColor"), " 65535");
        QCOMPARE(b.state().changeCount, changes + 1);
        const std::vector<Fill> fills = paintedFills(b.app(), drawn);
        QCOMPARE(fills.size(), size_t{4});
        const int colours[] = {kWhite, kWhite, kWhite, 65535};
        const int patterns[] = {0, 5, 0, 5};
        for (size_t k = 0; k < fills.size(); ++k) {
            QCOMPARE(fills[k].color, colours[k]);
            QCOMPARE(fills[k].pattern, patterns[k]);
        }
    }

    void deleteAsksOnceForSeveralCells_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsksOnceForSeveralCells() {
        QFETCH(bool, yes);
        Board b;
        b.selectAAndC();
        const Snapshot before(b.app());
        b.t.toolkit.answers = {yes ? Answer::Yes : Answer::No};
        canvas_KeyDown(b.app(), kDelete, 0);
        QCOMPARE(b.t.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& m = b.t.toolkit.messages[0];
        QCOMPARE(m.text, "Vil du slette de 2 valgte metodene?");
        // Asked as one cell's deletion is.
        QVERIFY(m.title == "Bekreft sletting" && m.icon == MessageIcon::Exclamation &&
                m.buttons == MessageButtons::YesNo);
        if (!yes) {
            QVERIFY(Snapshot(b.app()) == before);
            QCOMPARE(b.selected(), (Cells{0, 2}));
            return;
        }
        QCOMPARE(b.store().itemList.count(), 2);
        QCOMPARE(cellField(b.app(), 0, "methodName"), "B");
        QCOMPARE(cellField(b.app(), 1, "methodName"), "D");
        QCOMPARE(b.store().sizeList.count(), 2);
        QCOMPARE(b.store().getLongDescription(0), "lb");
        QCOMPARE(b.store().getLongDescription(1), "ld");
        QCOMPARE(b.store().linkList.lines(), std::vector<std::string>{makeLinkRecord("B", "D")});
        QCOMPARE(b.store().linkSizeList.count(), 1);
        QVERIFY(b.selected().empty());
        QVERIFY(!b.state().isSaved);
    }

    // One cell selected by a band is one selected cell: asked about by name, coloured.
    void oneCellFromABandIsTheSelectedCell() {
        Board b;
        b.drag(0, 150, 90, 170, 100); // meets D
        QCOMPARE(b.selected(), Cells{3});
        canvas_KeyDown(b.app(), 51, 0);
        QCOMPARE(cellField(b.app(), 3, "cellColor"), " 16711680");
        b.t.toolkit.answers = {Answer::Yes};
        canvas_KeyDown(b.app(), kDelete, 0);
        QCOMPARE(b.t.toolkit.messages.size(), size_t{1});
        QCOMPARE(b.t.toolkit.messages[0].text, "Er du sikker på at du vil slette 'D'?");
        QCOMPARE(b.store().itemList.count(), 3);
        QCOMPARE(b.store().getLongDescription(2), "lc");
        QVERIFY(b.selected().empty());
        QCOMPARE(b.store().linkList.count(), 2);
    }
};

VIRLO_TEST(SelectionTest)
#include "selection_test.moc"
