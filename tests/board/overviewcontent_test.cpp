/*
 * Checks that OverviewContent::follow reports just what changed between two looks at the board.
 * Each data row names one edit: the test builds a fresh Board, lets a first follow set the state
 * to compare with, makes the edit and follows again. The result is compared with the row, the
 * copied lists with the store, and one more follow must find nothing. A second test does this with
 * some four hundred cells, to tell a single changed area from a change so wide that the whole
 * board is drawn.
 */
#include <QList>
#include <QRectF>
#include <QTest>
#include <algorithm>
#include <tuple>

#include "board/hittest.h"
#include "board/overviewcontent.h"
#include "editfixture.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Each value has one row in areasToDrawAgain_data and one case in the switch of areasToDrawAgain,
// so a new value needs both.
enum class Edit {
    Nothing,
    Pan,
    Move,
    Colour,
    Select,
    Delete,
    DeleteSeveral,
    PutBack,
    NewLink,
    LinkRedrawn,
    Clear,
    Zoom,
    CellBeyondBoard,
};

} // namespace

// Lets test data columns hold an Edit. The macro specialises a Qt template, which can't be done
// inside the unnamed namespace, so that is closed before it and opened again after.
Q_DECLARE_METATYPE(Edit)

namespace {

// The corners are taken as they stand, without normalising: a box with y1 below y2 gives a
// negative height and won't equal the upright rectangle.
QRectF rectOf(const Box& b) {
    return QRectF(QPointF(b.x1, b.y1), QPointF(b.x2, b.y2));
}

QRectF cellRect(int x, int y) {
    return rectOf(readBox(test::cellBox(x, y)));
}

// Each area once, in one order, so that lists of areas compare whatever their order.
QList<QRectF> distinct(QList<QRectF> areas) {
    auto before = [](const QRectF& a, const QRectF& b) {
        return std::tuple(a.left(), a.top(), a.right(), a.bottom()) <
               std::tuple(b.left(), b.top(), b.right(), b.bottom());
    };
    std::sort(areas.begin(), areas.end(), before);
    // std::unique drops only neighbours that are equal, so the sort has to come first.
    areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
    return areas;
}

// A board of 500 × 500 units with cells A, B, C and a link from A to B, looked at once.
struct Board {
    // The canvas is 1000 wide and high for 500 units, two to a unit. The link's ends fit the
    // cells: A at 20, 20 is left at x 46, and B at x 100 is reached at 99, both at y 25.
    Board() {
        Surface& c = app().canvas;
        c.setWidth(1000);
        c.setHeight(1000);
        c.setScale(500, 500);
        t.toolkit.clientArea = {200, 100};
        test::addCell(app(), "A", 20, 20);
        test::addCell(app(), "B", 100, 20);
        test::addCell(app(), "C", 20, 100);
        test::addLinkRecord(app(), "A", "B", 46, 25, 99, 25);
    }
    App& app() { return *t.app; }
    // Changes one tag of the record and leaves the cell's box alone, so a difference in colour is
    // all that follow can find.
    void setColour(int i, std::int32_t colour) {
        TextList& items = app().store.itemList;
        items.replace(i, setTagValue(items.line(i), "cellColor", numberText(colour)));
    }
    test::TestApp t;
    OverviewContent content;
};

// The copies are those of the lists, whatever was changed.
void verifyCopies(const App& app, const OverviewContent& content) {
    // A failed QCOMPARE returns from this helper only; the calling test goes on, though it is
    // marked as failed. The count is compared first, so the indexing below stays within the copied
    // cells.
    QCOMPARE(static_cast<int>(content.cells().size()), app.store.itemList.count());
    for (int i = 0; i < app.store.itemList.count(); ++i) {
        const OverviewCell& cell = content.cells()[static_cast<size_t>(i)];
        QCOMPARE(rectOf(cell.box), rectOf(drawnCellBox(app, i)));
        QCOMPARE(QString::number(cell.color),
                 QString::fromStdString(test::cellField(app, i, "cellColor")).trimmed());
        QCOMPARE(cell.selected, app.state.cellSelected(i));
        // Holds for a cell past the board's edge too, so the extent has to grow with the boxes and
        // can't simply be the 500 units.
        QVERIFY(rectOf(content.extent()).contains(rectOf(cell.box)));
    }
    QCOMPARE(static_cast<int>(content.links().size()), app.store.linkList.count());
}

} // namespace

class OverviewContentTest : public QObject {
    Q_OBJECT
private slots:
    void areasToDrawAgain_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QList<QRectF>>("areas");
        QTest::addColumn<bool>("viewMoved");
        const QRectF a = cellRect(20, 20), b = cellRect(100, 20), c = cellRect(20, 100);
        const QRectF link(QPointF(46, 25), QPointF(99, 25));
        QTest::newRow("nothing") << Edit::Nothing << false << QList<QRectF>{} << false;
        QTest::newRow("a pan moves only the view") << Edit::Pan << false << QList<QRectF>{} << true;
        QTest::newRow("a move: the old and the new place, and the link drawn anew")
            << Edit::Move << false
            << QList<QRectF>{b, cellRect(200, 150), link,
                             QRectF(QPointF(46, 25), QPointF(199, 150))}
            << false;
        QTest::newRow("a colour") << Edit::Colour << false << QList<QRectF>{b} << false;
        QTest::newRow("a selection") << Edit::Select << false << QList<QRectF>{b} << false;
        QTest::newRow("a deletion: the cells after it only move up")
            << Edit::Delete << false << QList<QRectF>{a} << false;
        QTest::newRow("a deletion of several at once")
            << Edit::DeleteSeveral << false << QList<QRectF>{a, c} << false;
        QTest::newRow("a cell put back before the others")
            << Edit::PutBack << false << QList<QRectF>{cellRect(300, 300)} << false;
        QTest::newRow("a new link")
            << Edit::NewLink << false << QList<QRectF>{QRectF(QPointF(25, 31), QPointF(25, 99))}
            << false;
        QTest::newRow("a link drawn anew")
            << Edit::LinkRedrawn << false
            << QList<QRectF>{link, QRectF(QPointF(46, 22), QPointF(99, 28))} << false;
        QTest::newRow("a clear") << Edit::Clear << true << QList<QRectF>{} << false;
        QTest::newRow("a zoom") << Edit::Zoom << true << QList<QRectF>{} << true;
        QTest::newRow("a cell beyond the board")
            << Edit::CellBeyondBoard << true << QList<QRectF>{} << false;
    }

    void areasToDrawAgain() {
        QFETCH(Edit, edit);
        Board board;
        App& app = board.app();
        Store& store = app.store;
        // The first look has nothing to compare with and asks for the whole board. It also takes
        // the copies that the second look is measured against.
        QVERIFY(board.content.follow(app).whole);

        switch (edit) {
        case Edit::Nothing:
            break;
        case Edit::Pan:
            app.canvas.move(-30, -20);
            break;
        case Edit::Move:
            // Record, cell box and link box lie in separate lists, so all three are changed. Four
            // areas follow: B's box at 100, 20 and at 200, 150, and the link's box before and
            // after, the latter from 46, 25 to 199, 150.
            store.itemList.replace(1, setTagValue(store.itemList.line(1), "positionX", "200"));
            store.sizeList.replace(1, test::cellBox(200, 150));
            store.linkSizeList.replace(0, makeBoxRecord("46", "25", "199", "150"));
            break;
        case Edit::Colour:
            board.setColour(1, kRed);
            break;
        case Edit::Select:
            // No list changes here, so the selection must be compared along with the records.
            app.state.selectedCell = 1;
            break;
        case Edit::Delete:
            // B goes from index 1 to 0 and C from 2 to 1. Comparing index by index would report
            // them both, but only A's old box is expected.
            store.removeMethod(0);
            break;
        case Edit::DeleteSeveral:
            store.removeMethods({true, false, true});
            break;
        case Edit::PutBack:
            // The added space keeps the new line from being identical to C's. All three old cells
            // move down one index, yet only the box at 300, 300 is to be drawn.
            store.itemList.insert(0, store.itemList.line(2) + " ");
            store.sizeList.insert(0, test::cellBox(300, 300));
            break;
        case Edit::NewLink:
            test::addLinkRecord(app, "A", "C", 25, 31, 25, 99);
            break;
        case Edit::LinkRedrawn:
            // The link now rises from y 28 to y 22. The expected area runs from 22 to 28, so
            // follow must put the corners in order.
            store.linkSizeList.replace(0, makeBoxRecord("46", "28", "99", "22"));
            break;
        case Edit::Clear:
            store.clearLists();
            break;
        case Edit::Zoom:
            app.canvas.setScale(400, 400);
            break;
        case Edit::CellBeyondBoard:
            // The board ends at 500 units, so a box at 700 changes the extent and everything has
            // to be drawn anew.
            store.sizeList.replace(2, test::cellBox(700, 100));
            break;
        }
        const OverviewUpdate update = board.content.follow(app);
        QTEST(update.whole, "whole");
        QTEST(update.viewMoved, "viewMoved");
        QList<QRectF> found;
        for (const Box& area : update.areas)
            found.append(rectOf(area));
        QFETCH(QList<QRectF>, areas);
        QCOMPARE(distinct(found), distinct(areas));
        verifyCopies(app, board.content);

        // Once looked at, the same board has nothing new.
        const OverviewUpdate again = board.content.follow(app);
        QVERIFY(!again.redraws() && !again.viewMoved);
    }

    // On a plan of many cells, an edit anywhere is found as itself, however far the later cells
    // move up or down; changing every cell draws the whole board.
    void manyCells() {
        Board board;
        App& app = board.app();
        for (int i = 0; i < 400; ++i)
            test::addCell(app, "M" + std::to_string(i), 10 + (i % 20) * 20, 150 + (i / 20) * 15);
        QVERIFY(board.content.follow(app).whole);

        // Indexes 0 to 2 are A, B and C, so index 5 is M2, placed at x 10 + 2 * 20 = 50 and y 150.
        // Nearly four hundred cells move up behind it without being reported.
        app.store.removeMethod(5);
        OverviewUpdate update = board.content.follow(app);
        QVERIFY(!update.whole);
        QCOMPARE(update.areas.size(), size_t{1});
        QCOMPARE(rectOf(update.areas[0]), cellRect(10 + 2 * 20, 150));

        std::vector<bool> every(static_cast<size_t>(app.store.itemList.count()), false);
        // Keeps every third cell from index 3 on: 3 stays, 4 and 5 go, 6 stays. Too much is then
        // changed for single areas to be reported.
        for (size_t i = 3; i < every.size(); ++i)
            every[i] = i % 3 != 0;
        app.store.removeMethods(every);
        update = board.content.follow(app);
        QVERIFY(update.whole);
        verifyCopies(app, board.content);

        for (int i = 0; i < app.store.itemList.count(); ++i)
            board.setColour(i, kRed);
        QVERIFY(board.content.follow(app).whole);
        verifyCopies(app, board.content);
    }
};

VIRLO_TEST(OverviewContentTest)
#include "overviewcontent_test.moc"
