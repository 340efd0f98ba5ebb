/*
 * Runs the zoom, compress and reset commands on a started program and reads back the zoom factor,
 * the canvas size and position and the stored cell records. A started program has zoom 2 and a
 * canvas of 250 × 170, which most expected sizes build on. Several tests draw a line with mark()
 * and look for it with marked() afterwards: a repaint removes it, so its fate tells whether the
 * command painted. The last test reaches the same commands through the window's menu items. No
 * state passes between tests, since they start programs of their own.
 */
#include <QAction>
#include <QTest>

#include "board/view.h"
#include "core/records.h"
#include "editfixture.h"
#include "support/guiapp.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// A started program: zoom 2, the board 250 × 170 window units (the scripted client area).
struct Started {
    Started() { t.start(); }
    App& app() { return *t.app; }
    Surface& canvas() { return t.app->canvas; }
    // Something on the board that only a repaint would remove.
    void mark() { canvas().line(1, 2, 3, 4); }
    // Looks at the front operation alone, so mark() has to be drawn while the display list is
    // empty; anything painted before the line would make this false.
    bool marked() {
        const auto& ops = canvas().displayList();
        return !ops.empty() && ops.front().kind == DrawKind::Line && ops.front().x1 == 1;
    }
    test::TestApp t;
};

// Reads the position out of the record's text as numbers, so the leading blank of " 10" plays no
// part in a comparison.
QPointF positionOf(const App& app, int i) {
    return {numberValue(test::cellField(app, i, "positionX")),
            numberValue(test::cellField(app, i, "positionY"))};
}

} // namespace

class ViewTest : public QObject {
    Q_OBJECT
private slots:
    // The later tests rest on these figures: 250 / 2 = 125 and 170 / 2 = 85 units are the region
    // that must stay in view at other zooms.
    void startUpLeavesABoardUnitOfTwo() {
        Started s;
        QCOMPARE(s.app().state.zoomFactor, 2.f);
        QCOMPARE(s.canvas().width(), 250.f);
        QCOMPARE(s.canvas().height(), 170.f);
        QCOMPARE(s.canvas().unitLength(), 2.f);
        QCOMPARE(s.t.toolkit.beeps, 0);
    }

    // A step adds 0.5 to the zoom and scales the canvas with it: 250 × 2.5 / 2 = 312.5. The extent
    // is the size divided by the zoom, 312.5 / 2.5 = 125, and must not change.
    void zoomInShowsTheSameRegionMagnified() {
        Started s;
        zomminmenu_Click(s.app());
        QCOMPARE(s.app().state.zoomFactor, 2.5f);
        QCOMPARE(s.canvas().width(), 312.5f);
        QCOMPARE(s.canvas().height(), 212.5f);
        QCOMPARE(s.canvas().extentWidth(), 125.f);
        zomminmenu_Click(s.app());
        QCOMPARE(s.app().state.zoomFactor, 3.f);
        QCOMPARE(s.canvas().width(), 375.f);
        QCOMPARE(s.canvas().extentWidth(), 125.f);
        QCOMPARE(s.canvas().extentHeight(), 85.f);
        QCOMPARE(s.t.toolkit.beeps, 0);

        // Drawn after the two steps that repaint, so it can only be lost to the third click, the
        // one refused at zoom 3 with a beep.
        s.mark();
        zomminmenu_Click(s.app());
        QCOMPARE(s.t.toolkit.beeps, 1);
        QCOMPARE(s.app().state.zoomFactor, 3.f);
        QCOMPARE(s.canvas().width(), 375.f);
        QVERIFY(s.marked()); // nothing else happens at the limit
    }

    // The same steps downwards: 125 × 1.5 = 187.5, then 125 × 1 = 125. At 1 the command beeps and
    // leaves both the zoom and the drawing as they are.
    void zoomOutStopsAtOne() {
        Started s;
        zoomoutmenu_Click(s.app());
        QCOMPARE(s.app().state.zoomFactor, 1.5f);
        QCOMPARE(s.canvas().width(), 187.5f);
        QCOMPARE(s.canvas().extentWidth(), 125.f);
        zoomoutmenu_Click(s.app());
        QCOMPARE(s.app().state.zoomFactor, 1.f);
        QCOMPARE(s.canvas().width(), 125.f);
        QCOMPARE(s.canvas().height(), 85.f);
        QCOMPARE(s.canvas().unitLength(), 1.f);
        s.mark();
        zoomoutmenu_Click(s.app());
        QCOMPARE(s.t.toolkit.beeps, 1);
        QCOMPARE(s.app().state.zoomFactor, 1.f);
        QVERIFY(s.marked());
    }

    void zoomStepRepaintsAndKeepsPositions() {
        Started s;
        test::addCell(s.app(), "A", 40, 30);
        const std::string record = s.app().store.itemList.line(0);
        // A false box in place of the cell's own: painting the cell writes its box again, so
        // finding the right one below proves the step painted the cells.
        s.app().store.sizeList.replace(0, "stale");
        s.mark();
        zoomIn(s.app());
        QVERIFY(!s.marked());
        QCOMPARE(s.app().store.sizeList.line(0), test::cellBox(40, 30));
        // Back from 2.5 to 2, the canvas must return to exactly its first size, with no rounding
        // left over from the two steps.
        zoomOut(s.app());
        QCOMPARE(s.canvas().width(), 250.f);
        QCOMPARE(s.canvas().height(), 170.f);
        QCOMPARE(s.app().store.itemList.line(0), record);
        // Zooming is no edit: the record is the same text as before and the plan still counts as
        // saved.
        QVERIFY(s.app().state.isSaved);
    }

    void moveAllCellsRewritesThePositions() {
        Started s;
        // Colour 255 and fill 3 are there to show that rewriting the position keeps the record's
        // other fields: 40 - 30 = 10 and 70 - 15.5 = 54.5.
        test::addCell(s.app(), "A", 40, 70, 255, 3);
        Store& store = s.app().store;
        store.itemList.append(makeItemRecord({"abc", " 2.25", "B", "info", " 0", " 0"}));
        s.mark();
        moveAllCells(s.app(), -30, -15.5f);
        QCOMPARE(store.itemList.line(0), makeItemRecord({" 10", " 54.5", "A", "", " 255", " 3"}));
        // Unreadable positions count as 0 and come back as numbers.
        QCOMPARE(store.itemList.line(1),
                 makeItemRecord({"-30", "-13.25", "B", "info", " 0", " 0"}));
        // Moving the cells neither paints nor marks the plan as changed; both are left to the
        // caller, as compress_Click does.
        QVERIFY(s.marked());
        QVERIFY(s.app().state.isSaved);
    }

    void compress_data() {
        QTest::addColumn<QList<QPointF>>("cells");
        QTest::addColumn<QList<QPointF>>("moved");
        QTest::addColumn<QSizeF>("size");
        // The smallest x, 40, and the smallest y, 25, belong to different cells. Both become 10,
        // so all cells move by (-30, -15). The canvas reaches 40 units past the largest new
        // position, at zoom 2: 2 × (270 + 40) = 620 and 2 × (385 + 40) = 850.
        QTest::newRow("three cells")
            << QList<QPointF>{{40, 70}, {300, 25}, {120, 400}}
            << QList<QPointF>{{10, 55}, {270, 10}, {90, 385}} << QSizeF(620, 850);
        QTest::newRow("one cell") << QList<QPointF>{{500, 500}} << QList<QPointF>{{10, 10}}
                                  << QSizeF(100, 100);
        // The shift can also go right and down: the smallest x is -40 and the smallest y -20, so
        // the cells move by (50, 30).
        QTest::newRow("negative positions")
            << QList<QPointF>{{-40, 5}, {30, -20}} << QList<QPointF>{{10, 35}, {80, 10}}
            << QSizeF(240, 150);
        QTest::newRow("far off the board")
            << QList<QPointF>{{4000, 3000}, {4100, 3010}} << QList<QPointF>{{10, 10}, {110, 20}}
            << QSizeF(300, 120);
    }
    void compress() {
        QFETCH(QList<QPointF>, cells);
        QFETCH(QList<QPointF>, moved);
        QFETCH(QSizeF, size);
        Started s;
        for (const QPointF& p : cells)
            test::addCell(s.app(), "c", static_cast<int>(p.x()), static_cast<int>(p.y()));
        // An offset that compressBoard must leave alone: it changes the size of the canvas, not
        // its place.
        s.canvas().move(-7, -9);
        // Start-up may have let pending events run already, so the test counts from here.
        const int pendingRuns = s.t.toolkit.pendingEventRuns;
        compressBoard(s.app());
        for (int i = 0; i < cells.size(); ++i)
            QCOMPARE(positionOf(s.app(), i), moved[i]);
        QCOMPARE(s.canvas().width(), static_cast<float>(size.width()));
        QCOMPARE(s.canvas().height(), static_cast<float>(size.height()));
        QCOMPARE(s.canvas().left(), -7.f);
        QCOMPARE(s.canvas().top(), -9.f);
        QCOMPARE(s.canvas().unitLength(), 2.f);
        QCOMPARE(s.t.toolkit.pendingEventRuns, pendingRuns + 1);
        // compressBoard moves cells without marking the plan as changed; the menu handler does
        // that, as the next test shows.
        QVERIFY(s.app().state.isSaved);
    }

    void compressClickRepaintsTheMovedCells() {
        Started s;
        test::addCell(s.app(), "A", 40, 70);
        test::addCell(s.app(), "B", 300, 25);
        s.mark();
        compress_Click(s.app());
        QVERIFY(!s.marked());
        QCOMPARE(s.app().store.sizeList.line(0), test::cellBox(10, 55));
        QCOMPARE(s.app().store.sizeList.line(1), test::cellBox(270, 10));
        // Moved cells are a change the next quit asks about; a board already in its corner
        // is none.
        QVERIFY(!s.app().state.isSaved);
        // Set back by hand, so that the second compress, whose shift is (0, 0), would be seen if
        // it marked the plan as changed.
        s.app().state.isSaved = true;
        compress_Click(s.app());
        QVERIFY(s.app().state.isSaved);
    }

    // With no cells there is no smallest position to move by, so the canvas keeps its size and no
    // events are let run; the menu command still clears the board by repainting.
    void compressingAnEmptyBoardOnlyRepaints() {
        Started s;
        const int pendingRuns = s.t.toolkit.pendingEventRuns;
        compressBoard(s.app());
        QCOMPARE(s.canvas().width(), 250.f);
        QCOMPARE(s.canvas().height(), 170.f);
        QCOMPARE(s.t.toolkit.pendingEventRuns, pendingRuns);
        s.mark();
        compress_Click(s.app());
        QVERIFY(s.canvas().displayList().empty());
    }

    void resetViewPutsTheBoardInTheCorner() {
        Started s;
        test::addCell(s.app(), "A", 40, 70);
        // Moves the canvas and not the cell, so resetting has to bring the canvas back to (0, 0)
        // and leave the cell's record at (40, 70).
        s.canvas().move(-30, -20);
        s.mark();
        resetview_Click(s.app());
        QCOMPARE(s.canvas().left(), 0.f);
        QCOMPARE(s.canvas().top(), 0.f);
        QCOMPARE(s.canvas().width(), 250.f);
        QVERIFY(s.marked()); // not repainted
        QCOMPARE(positionOf(s.app(), 0), QPointF(40, 70));
    }

    void menuItemsRunTheViewCommands() {
        test::GuiApp gui;
        App& app = *gui.app;
        // The item is checked for being there and enabled before it is triggered, and the name is
        // the message on failure, which tells which menu entry is wrong.
        auto trigger = [&](const char* name) {
            QAction* item = gui.window->item(name);
            QVERIFY2(item && item->isEnabled(), name);
            item->trigger();
        };
        trigger("zomminmenu");
        QCOMPARE(app.state.zoomFactor, 2.5f);
        trigger("zoomoutmenu");
        QCOMPARE(app.state.zoomFactor, 2.f);
        test::addCell(app, "A", 300, 200);
        trigger("compress");
        QCOMPARE(positionOf(app, 0), QPointF(10, 10));
        app.canvas.move(-40, -30);
        trigger("resetview");
        QCOMPARE(app.canvas.left(), 0.f);
        QCOMPARE(app.canvas.top(), 0.f);
    }
};

VIRLO_TEST(ViewTest)
#include "view_test.moc"
