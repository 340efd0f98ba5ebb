/*
 * Checks how links between cells are drawn and purged. The tests fill the store's line lists, call
 * linkDirection, drawLinks or purgeEmptyLinks directly, then read back the records and the
 * canvas's display list. drawLinks takes its end points from the cells' box records and writes the
 * line into linkSizeList; a link whose cell is missing it empties, and purgeEmptyLinks later takes
 * such lines out. linkList and linkSizeList run in parallel, so an index must mean the same link
 * in both, and state.selectedLink is such an index too.
 */
#include <QTest>

#include "board/links.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "editfixture.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Input boxes and expected link boxes both go through numberText, so the tests compare record
// text, with no tolerance. The arguments are two corners, not a corner and a size.
std::string box(float x1, float y1, float x2, float y2) {
    return makeBoxRecord(numberText(x1), numberText(y1), numberText(x2), numberText(y2));
}

// A cell with the given drawn box.
int cellWithBox(App& app, const std::string& name, const QRectF& r, std::int32_t color = kWhite,
                int fill = 0) {
    // The cell is added at 0, 0 while its box lies elsewhere, so the expected lines depend on the
    // box record. QRectF's right() is left plus width: (10, 10, 50, 30) is stored as corners 10,
    // 10, 60, 40.
    const int i = test::addCell(app, name, 0, 0, color, fill);
    app.store.sizeList.replace(i,
                               box(static_cast<float>(r.left()), static_cast<float>(r.top()),
                                   static_cast<float>(r.right()), static_cast<float>(r.bottom())));
    return i;
}

std::vector<DrawOp> opsOf(const App& app, DrawKind kind) {
    std::vector<DrawOp> found;
    for (const DrawOp& op : app.canvas.displayList())
        if (op.kind == kind)
            found.push_back(op);
    return found;
}

} // namespace

class LinksTest : public QObject {
    Q_OBJECT
private slots:
    // The codes run clockwise from the top: 0 up, 1 right, 2 down, 3 left, with y growing
    // downwards. Sideways wins only when the x distance is the larger: from (35, 25) to (225, 35)
    // it is 190 against 10, hence 1. On an exact diagonal, such as 40 against 40, the sign of the
    // y distance decides between 0 and 2.
    void direction_data() {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<int>("direction");
        QTest::newRow("right") << QPointF(35, 25) << QPointF(225, 35) << 1;
        QTest::newRow("left") << QPointF(225, 35) << QPointF(35, 25) << 3;
        QTest::newRow("above") << QPointF(125, 215) << QPointF(125, 35) << 0;
        QTest::newRow("below") << QPointF(125, 35) << QPointF(130, 215) << 2;
        QTest::newRow("diagonal down right") << QPointF(10, 10) << QPointF(50, 50) << 2;
        QTest::newRow("diagonal down left") << QPointF(50, 10) << QPointF(10, 50) << 2;
        QTest::newRow("diagonal up right") << QPointF(10, 50) << QPointF(50, 10) << 0;
        QTest::newRow("diagonal up left") << QPointF(50, 50) << QPointF(10, 10) << 0;
        // No distance at all counts as up. A link from a cell to itself depends on this row.
        QTest::newRow("equal centres") << QPointF(35, 25) << QPointF(35, 25) << 0;
    }
    void direction() {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(int, direction);
        QCOMPARE(linkDirection(static_cast<float>(a.x()), static_cast<float>(a.y()),
                               static_cast<float>(b.x()), static_cast<float>(b.y())),
                 direction);
    }

    // A line leaves from the middle of the source side that faces the target and ends at the
    // middle of the target's opposite side. In the first row the centres are (35, 25) and (225,
    // 35), so it runs from the right side, x = 10 + 50 = 60, to the left side, x = 200.
    void endPoints_data() {
        QTest::addColumn<QRectF>("source");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QLineF>("line");
        // Boxes as (left, top, width, height).
        QTest::newRow("target to the right")
            << QRectF(10, 10, 50, 30) << QRectF(200, 20, 50, 30) << QLineF(60, 25, 200, 35);
        QTest::newRow("target to the left")
            << QRectF(200, 20, 50, 30) << QRectF(10, 10, 50, 30) << QLineF(200, 35, 60, 25);
        QTest::newRow("target above")
            << QRectF(100, 200, 50, 30) << QRectF(100, 20, 50, 30) << QLineF(125, 200, 125, 50);
        QTest::newRow("target below")
            << QRectF(100, 20, 50, 30) << QRectF(100, 200, 50, 30) << QLineF(125, 50, 125, 200);
        // Centres (10, 10) and (50, 50) tie, so the vertical rule holds and the line joins bottom
        // middle to top middle, not the nearest corners.
        QTest::newRow("exact diagonal below")
            << QRectF(0, 0, 20, 20) << QRectF(40, 40, 20, 20) << QLineF(10, 20, 50, 40);
        QTest::newRow("exact diagonal above")
            << QRectF(40, 40, 20, 20) << QRectF(0, 0, 20, 20) << QLineF(50, 40, 10, 20);
        QTest::newRow("half units") << QRectF(9, 9, 27.5, 12.5) << QRectF(99, 9, 27.5, 12.5)
                                    << QLineF(36.5, 15.25, 99, 15.25);
    }
    void endPoints() {
        QFETCH(QRectF, source);
        QFETCH(QRectF, target);
        QFETCH(QLineF, line);
        test::TestApp t;
        App& app = *t.app;
        cellWithBox(app, "A", source, 0x00FF00, 5);
        cellWithBox(app, "B", target);
        test::addLinkRecord(app, "A", "B");
        // None of these match what the dot is drawn with, pen width 1, pattern 5 and colour
        // 0x00FF00, so a setting that is not put back shows up in the last checks.
        app.canvas.setPenWidth(3);
        app.canvas.setFillPattern(2);
        app.canvas.setFillColor(777);

        drawLinks(app, 0);

        const auto x1 = static_cast<float>(line.x1()), y1 = static_cast<float>(line.y1());
        const auto x2 = static_cast<float>(line.x2()), y2 = static_cast<float>(line.y2());
        QCOMPARE(app.store.linkSizeList.line(0), box(x1, y1, x2, y2));
        const auto& ops = app.canvas.displayList();
        // A failing QCOMPARE returns from the test, so this check keeps ops[0] and ops[1] within
        // the list.
        QCOMPARE(ops.size(), size_t{2});
        QCOMPARE(ops[0].kind, DrawKind::Line);
        QCOMPARE(ops[0].x1, x1);
        QCOMPARE(ops[0].y1, y1);
        QCOMPARE(ops[0].x2, x2);
        QCOMPARE(ops[0].y2, y2);
        QCOMPARE(ops[0].pen.style, PenStyle::Dashed);
        QCOMPARE(ops[0].pen.width, 1);
        QCOMPARE(ops[0].pen.color, kBlack);
        // The dot at the target end, in the source cell's colour and pattern.
        QCOMPARE(ops[1].kind, DrawKind::Circle);
        QCOMPARE(ops[1].x1, x2);
        QCOMPARE(ops[1].y1, y2);
        QCOMPARE(ops[1].x2, 1.f);
        QCOMPARE(ops[1].pen.style, PenStyle::Dashed);
        QCOMPARE(ops[1].pen.width, 1);
        QCOMPARE(ops[1].fill.color, 0x00FF00);
        QCOMPARE(ops[1].fill.pattern, 5);
        // And the surface is left as it was, with the pen black and solid.
        QCOMPARE(app.canvas.penWidth(), 3);
        QCOMPARE(app.canvas.penStyle(), PenStyle::Solid);
        QCOMPARE(app.canvas.penColor(), kBlack);
        QCOMPARE(app.canvas.fillPattern(), 2);
        QCOMPARE(app.canvas.fillColor(), 777);
    }

    void selfLinkRunsTopToBottom() {
        test::TestApp t;
        App& app = *t.app;
        cellWithBox(app, "A", QRectF(10, 10, 50, 30));
        test::addLinkRecord(app, "A", "A");
        drawLinks(app, 0);
        // Both centres are (35, 25), which gives direction 0: out at the top middle, y = 10, and
        // in at the bottom middle, y = 40.
        QCOMPARE(app.store.linkSizeList.line(0), box(35, 10, 35, 40));
        QCOMPARE(opsOf(app, DrawKind::Circle).at(0).y1, 40.f);
    }

    void selectedLinkIsRed() {
        test::TestApp t;
        App& app = *t.app;
        cellWithBox(app, "A", QRectF(10, 10, 50, 30));
        cellWithBox(app, "B", QRectF(200, 20, 50, 30));
        test::addLinkRecord(app, "A", "B");
        test::addLinkRecord(app, "B", "A");
        app.state.selectedLink = 1;
        drawLinks(app, 0);
        drawLinks(app, 1);
        const auto lines = opsOf(app, DrawKind::Line);
        const auto dots = opsOf(app, DrawKind::Circle);
        QCOMPARE(lines.at(0).pen.color, kBlack);
        QCOMPARE(dots.at(0).pen.color, kBlack);
        QCOMPARE(lines.at(1).pen.color, kRed);
        QCOMPARE(dots.at(1).pen.color, kRed);
        QCOMPARE(app.canvas.penColor(), kBlack);
    }

    void laterCellOfTheSameNameWins() {
        test::TestApp t;
        App& app = *t.app;
        cellWithBox(app, "A", QRectF(10, 10, 50, 30));
        cellWithBox(app, "B", QRectF(200, 20, 50, 30));
        cellWithBox(app, "B", QRectF(10, 200, 50, 30));
        test::addLinkRecord(app, "A", "B");
        drawLinks(app, 0);
        // The second B has its centre at (35, 215), straight below A. With the first B the record
        // would be 60, 25, 200, 35.
        QCOMPARE(app.store.linkSizeList.line(0), box(35, 40, 35, 200));
    }

    void linkToAMissingCellIsEmptied() {
        test::TestApp t;
        App& app = *t.app;
        cellWithBox(app, "A", QRectF(10, 10, 50, 30));
        test::addLinkRecord(app, "A", "gone", 1, 2, 3, 4);
        test::addLinkRecord(app, "gone", "A", 1, 2, 3, 4);
        test::addLinkRecord(app, "a", "A", 1, 2, 3, 4); // names are case-sensitive
        app.state.selectedLink = 0;
        for (int j = 0; j < 3; ++j)
            drawLinks(app, j);
        for (int j = 0; j < 3; ++j) {
            // Lines are emptied in place and not removed, so the indices of later links hold while
            // a caller loops over them.
            QCOMPARE(app.store.linkList.line(j), std::string());
            QCOMPARE(app.store.linkSizeList.line(j), std::string());
        }
        QCOMPARE(app.store.linkList.count(), 3); // removed only by the purge
        QVERIFY(app.canvas.displayList().empty());
        QCOMPARE(app.canvas.penColor(), kBlack);
    }

    void linkWithoutANameIsLeftAlone() {
        test::TestApp t;
        App& app = *t.app;
        cellWithBox(app, "A", QRectF(10, 10, 50, 30));
        test::addLinkRecord(app, "", "A", 1, 2, 3, 4);
        // An empty source name is treated differently from a name that no cell has: the record
        // must stay exactly as it was.
        const std::string record = app.store.linkList.line(0);
        const std::string boxRecord = app.store.linkSizeList.line(0);
        drawLinks(app, 0);
        drawLinks(app, 5); // no such link
        QCOMPARE(app.store.linkList.line(0), record);
        QCOMPARE(app.store.linkSizeList.line(0), boxRecord);
        QVERIFY(app.canvas.displayList().empty());
    }

    void linkToAnUndrawnCellUsesItsPlaceholder() {
        test::TestApp t;
        App& app = *t.app;
        cellWithBox(app, "A", QRectF(10, 10, 50, 30));
        const int b = test::addCell(app, "B", 0, 0);
        app.store.sizeList.replace(b, std::string(kPlainBoxPlaceholder));
        test::addLinkRecord(app, "A", "B");
        drawLinks(app, 0);
        // The placeholder reads as a point at the origin, further off in x than in y: left.
        QCOMPARE(app.store.linkSizeList.line(0), box(10, 25, 0, 0));
    }

    void purgeKeepsTheOrderOfTheRest() {
        test::TestApp t;
        App& app = *t.app;
        // Only a line with no text counts as empty; a record of empty tags stays. Each box carries
        // its old index, so a box that drifted from its link would be seen.
        const QStringList links{"", "L1", "", "", "L4", "<linkSource></linkSource>", ""};
        for (int j = 0; j < links.size(); ++j) {
            app.store.linkList.append(links[j].toStdString());
            app.store.linkSizeList.append("box " + std::to_string(j));
        }
        app.store.linkSizeList.append("extra"); // past the end of linkList: left alone
        purgeEmptyLinks(app);
        QCOMPARE(app.store.linkList.lines(),
                 (std::vector<std::string>{"L1", "L4", "<linkSource></linkSource>"}));
        QCOMPARE(app.store.linkSizeList.lines(),
                 (std::vector<std::string>{"box 1", "box 4", "box 5", "extra"}));
    }

    void purgeClearsASelectionItWouldShift_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("after");
        // Lines: L0, empty, L2, L3.
        QTest::newRow("before the removed line") << 0 << 0;
        QTest::newRow("the removed line") << 1 << -1;
        QTest::newRow("after the removed line") << 2 << -1;
        QTest::newRow("last line") << 3 << -1;
        QTest::newRow("none") << -1 << -1;
    }
    void purgeClearsASelectionItWouldShift() {
        QFETCH(int, selected);
        QFETCH(int, after);
        test::TestApp t;
        App& app = *t.app;
        for (const char* l : {"L0", "", "L2", "L3"}) {
            app.store.linkList.append(l);
            app.store.linkSizeList.append("box");
        }
        app.state.selectedLink = selected;
        purgeEmptyLinks(app);
        QCOMPARE(app.state.selectedLink, after);
        QCOMPARE(app.store.linkList.count(), 3);
    }

    void purgeWithNothingToRemoveKeepsTheSelection() {
        test::TestApp t;
        App& app = *t.app;
        test::addLinkRecord(app, "A", "B");
        test::addLinkRecord(app, "B", "A");
        app.state.selectedLink = 1;
        purgeEmptyLinks(app);
        QCOMPARE(app.state.selectedLink, 1);
        QCOMPARE(app.store.linkList.count(), 2);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code is missing and the program does not link.
VIRLO_TEST(LinksTest)
#include "links_test.moc"
