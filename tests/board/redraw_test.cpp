/*
 * Checks what redrawAll leaves behind, in the canvas's display list and in the store. The tests
 * put cells and links in the store, redraw, and read back the order of the drawing operations, the
 * pen widths and the box records that the drawing writes. They also cover the tidying done on the
 * way: links to a missing cell are removed, and selections that no longer name anything are set to
 * -1.
 */
#include <QTest>

#include "board/redraw/redraw.h"
#include "core/records.h"
#include "editfixture.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The display list as one letter per operation: Line, Rectangle, Circle, Text.
QString shapeOrder(const App& app) {
    QString order;
    // The letter is picked by the numeric value of DrawKind, so its values must keep the order
    // line, rectangle, circle, text.
    for (const DrawOp& op : app.canvas.displayList())
        order += QString("LRCT").at(static_cast<int>(op.kind));
    return order;
}

} // namespace

class RedrawTest : public QObject {
    Q_OBJECT
private slots:
    void drawingOrder_data() {
        QTest::addColumn<bool>("doubleDraw");
        QTest::addColumn<QString>("order");
        // Each cell is its outline and its name; the link is its line and its dot.
        QTest::newRow("cells again over the links") << true << "RTRTLCRTRT";
        QTest::newRow("links over the cells") << false << "RTRTLC";
    }
    void drawingOrder() {
        QFETCH(bool, doubleDraw);
        QFETCH(QString, order);
        test::TestApp t;
        t.start();
        App& app = *t.app;
        app.state.doubleDraw = doubleDraw;
        test::addCell(app, "A", 10, 10);
        test::addCell(app, "B", 100, 10);
        test::addLinkRecord(app, "A", "B");
        // A box record that can't be right, to show that redrawing replaces it and doesn't read it
        // back.
        app.store.sizeList.replace(0, "stale");
        app.canvas.line(0, 0, 5, 5); // left over from before: cleared first

        redrawAll(app);

        QCOMPARE(shapeOrder(app), order);
        // Written (once or twice) with the values of the drawing.
        QCOMPARE(app.store.sizeList.line(0), test::cellBox(10, 10));
        QCOMPARE(app.store.sizeList.line(1), test::cellBox(100, 10));
        // The link starts at 36, 15, which is 26 units right of A's corner and 5 below it, and
        // stops at x 99, one unit before B at 100.
        QCOMPARE(app.store.linkSizeList.line(0), makeBoxRecord(numberText(36.f), numberText(15.f),
                                                               numberText(99.f), numberText(15.f)));
    }

    // Halves go up: 1.5 gives 2 and 2.5 gives 3. Rounding halves to the even number would give 2
    // for 2.5 and fail that row.
    void penWidthFollowsTheZoom_data() {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("width");
        QTest::newRow("1.0") << 1.0f << 1;
        QTest::newRow("1.5") << 1.5f << 2;
        QTest::newRow("2.0") << 2.0f << 2;
        QTest::newRow("2.5") << 2.5f << 3;
        QTest::newRow("3.0") << 3.0f << 3;
    }
    void penWidthFollowsTheZoom() {
        QFETCH(float, zoom);
        QFETCH(int, width);
        test::TestApp t;
        t.start();
        App& app = *t.app;
        app.state.zoomFactor = zoom;
        test::addCell(app, "A", 10, 10);
        test::addCell(app, "B", 100, 10);
        test::addLinkRecord(app, "A", "B");
        redrawAll(app);
        for (const DrawOp& op : app.canvas.displayList()) {
            if (op.kind == DrawKind::Rectangle)
                QCOMPARE(op.pen.width, width);
            // Link lines and their dots stay at width 1 at every zoom; only the outlines of cells
            // grow.
            if (op.kind == DrawKind::Line || op.kind == DrawKind::Circle)
                QCOMPARE(op.pen.width, 1);
        }
        // The canvas is left with the outline's width, although the link in between was drawn with
        // width 1.
        QCOMPARE(app.canvas.penWidth(), width);
    }

    void linksOfADeletedCellDisappear() {
        test::TestApp t;
        t.start();
        App& app = *t.app;
        // The letter sets the place: A at x 10, B at 70 and C at 130.
        for (const char* name : {"A", "B", "C"})
            test::addCell(app, name, 10 + 60 * (name[0] - 'A'), 10);
        test::addLinkRecord(app, "A", "B");
        test::addLinkRecord(app, "C", "A");
        test::addLinkRecord(app, "B", "C");
        test::addLinkRecord(app, "A", "C");
        redrawAll(app);
        // Cell and box are removed together, since the two lists share their indexes. The links
        // are left in place on purpose: dropping them is the work of the next redraw.
        app.store.itemList.remove(1); // B goes, as a deletion leaves the store
        app.store.sizeList.remove(1);
        // Links 0 and 2 name B and go; 1 and 3 stay and become 0 and 1. With two links left, index
        // 3 is past the end.
        app.state.selectedLink = 3;

        redrawAll(app);

        QCOMPARE(app.store.linkList.lines(),
                 (std::vector<std::string>{makeLinkRecord("C", "A"), makeLinkRecord("A", "C")}));
        QCOMPARE(app.store.linkSizeList.count(), 2);
        // Link 3 has moved to index 1: the old index no longer names it.
        QCOMPARE(app.state.selectedLink, -1);
        QCOMPARE(shapeOrder(app).count('L'), 2);
    }

    void selectionsPastTheEndAreCleared() {
        test::TestApp t;
        t.start();
        App& app = *t.app;
        test::addCell(app, "A", 10, 10);
        test::addLinkRecord(app, "A", "A");
        // With one cell and one link, index 1 equals the count and is the first that is out of
        // range. Index 0, tried below, is the last valid one and must be kept.
        app.state.selectedCell = 1;
        app.state.selectedLink = 1;
        redrawAll(app);
        QCOMPARE(app.state.selectedCell, -1);
        QCOMPARE(app.state.selectedLink, -1);

        app.state.selectedCell = 0;
        app.state.selectedLink = 0;
        redrawAll(app);
        QCOMPARE(app.state.selectedCell, 0);
        QCOMPARE(app.state.selectedLink, 0);
    }

    void emptyBoardIsJustCleared() {
        test::TestApp t;
        t.start();
        App& app = *t.app;
        app.canvas.line(0, 0, 5, 5);
        // Moved away from the origin so that the zeros below prove a reset and not just an
        // untouched position.
        app.canvas.setCurrentPosition(7, 7);
        redrawAll(app);
        QVERIFY(app.canvas.displayList().empty());
        QCOMPARE(app.canvas.currentX(), 0.f);
        QCOMPARE(app.canvas.currentY(), 0.f);
    }
};

VIRLO_TEST(RedrawTest)
#include "redraw_test.moc"
