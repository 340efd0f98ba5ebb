// Moving about the board from the keyboard: which cell an arrow finds, the order Tab steps in,
// where the keys start with no single cell selected, and the keys that open the selected cell.

#include <QList>
#include <QPoint>
#include <QTest>

#include "board/hittest.h"
#include "board/keys.h"
#include "board/navigation.h"
#include "board/viewport.h"
#include "editfixture.h"
#include "platform/inputcodes.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Cells at the given corners, named c0, c1, ...; each box's centre is its corner + (12.5, 5).
struct Board {
    explicit Board(const QList<QPoint>& corners = {}) {
        t.start();
        for (const QPoint& p : corners)
            add(p.x(), p.y());
    }
    int add(int x, int y) {
        return test::addCell(app(), "c" + std::to_string(app().store.itemList.count()), x, y);
    }
    App& app() { return *t.app; }
    State& state() { return t.app->state; }
    void press(int keyCode, int shift = 0) { canvas_KeyDown(app(), keyCode, shift); }
    test::TestApp t;
};

bool shownWhole(const App& app, int i) {
    const Box shown = shownBoardArea(app);
    const Box b = drawnCellBox(app, i);
    return b.x1 >= shown.x1 && b.y1 >= shown.y1 && b.x2 <= shown.x2 && b.y2 <= shown.y2;
}

} // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    // Seen from cell 0, at (100, 100).
    void theNearestCellThatWay_data() {
        QTest::addColumn<QList<QPoint>>("others");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("found");
        const QPoint from(100, 100);
        QTest::newRow("the nearer of two in a row")
            << QList<QPoint>{from, {200, 100}, {150, 100}} << kRightArrow << 2;
        QTest::newRow("straight below") << QList<QPoint>{from, {100, 160}} << kDownArrow << 1;
        QTest::newRow("up and left") << QList<QPoint>{from, {100, 40}, {40, 100}} << kUpArrow << 1;
        QTest::newRow("left") << QList<QPoint>{from, {100, 40}, {40, 100}} << kLeftArrow << 2;
        QTest::newRow("on the cone's edge") << QList<QPoint>{from, {140, 140}} << kRightArrow << 1;
        QTest::newRow("just outside the cone")
            << QList<QPoint>{from, {140, 141}} << kRightArrow << -1;
        QTest::newRow("the same cell inside the cone the other way")
            << QList<QPoint>{from, {140, 141}} << kDownArrow << 1;
        QTest::newRow("behind") << QList<QPoint>{from, {60, 100}} << kRightArrow << -1;
        QTest::newRow("on top of it is no way") << QList<QPoint>{from, from} << kRightArrow << -1;
        QTest::newRow("alone") << QList<QPoint>{from} << kRightArrow << -1;
        QTest::newRow("nearer off the axis beats farther on it")
            << QList<QPoint>{from, {200, 100}, {130, 120}} << kRightArrow << 2;
        // Both at a distance of 50 between centres.
        QTest::newRow("a tie goes to the one nearer the axis")
            << QList<QPoint>{from, {140, 130}, {150, 100}} << kRightArrow << 2;
        QTest::newRow("then to the first in reading order")
            << QList<QPoint>{from, {140, 130}, {140, 70}} << kRightArrow << 2;
    }
    void theNearestCellThatWay() {
        QFETCH(QList<QPoint>, others);
        QFETCH(int, key);
        QFETCH(int, found);
        Board b(others);
        QCOMPARE(cellInDirection(b.app(), 0, *arrowDirection(key)), found);

        // The key selects it alone, or beeps and leaves the selection as it was.
        selectCellAlone(b.app(), 0);
        b.press(key);
        QCOMPARE(b.state().selectedCell, found == -1 ? 0 : found);
        QCOMPARE(b.t.toolkit.beeps, found == -1 ? 1 : 0);
    }

    void anArrowBringsTheCellIntoView() {
        Board b({{20, 20}});
        const Box shown = shownBoardArea(b.app());
        const int far = b.add(static_cast<int>(shown.x2) + 200, 20);
        selectCellAlone(b.app(), 0);
        b.press(kRightArrow);
        QCOMPARE(b.state().selectedCell, far);
        QVERIFY(shownWhole(b.app(), far));
        QVERIFY(!b.t.toolkit.beeps);
    }

    // Nothing selected, an arrow takes the first shown cell in reading order whatever its way;
    // with none shown, the first of the plan. Several selected without a current one, it moves
    // from the first of them in reading order.
    void whereAnArrowStarts() {
        Board b({{20, 20}, {400, 420}, {420, 400}});
        b.press(kDownArrow);
        QCOMPARE(b.state().selectedCell, 0);

        b.state().selectedCell = -1;
        b.app().canvas.move(-b.app().canvas.unitLength() * 390, -b.app().canvas.unitLength() * 390);
        QVERIFY(!shownWhole(b.app(), 0));
        b.press(kLeftArrow);
        QCOMPARE(b.state().selectedCell, 2); // (420, 400) reads before (400, 420)

        b.state().selectedCell = -1;
        b.app().canvas.move(-b.app().canvas.unitLength() * 5000, 0);
        b.press(kUpArrow);
        QCOMPARE(b.state().selectedCell, 0);

        // Cells 1 and 2 selected, none current: from 2, the first in reading order, down-left.
        b.state().selectedCell = -1;
        b.state().alsoSelectedCells = {1, 2};
        b.press(kLeftArrow);
        QCOMPARE(b.state().selectedCell, 1);
        QVERIFY(b.state().alsoSelectedCells.empty());
    }

    // Rows top to bottom, left to right in a row, the same corner in plan order; both ends wrap.
    void tabStepsInReadingOrder() {
        Board b({{20, 100}, {200, 20}, {20, 20}, {100, 20}, {100, 20}});
        const QList<int> forwards{2, 3, 4, 1, 0, 2};
        for (int expected : forwards) {
            b.press(kTab);
            QCOMPARE(b.state().selectedCell, expected);
        }
        b.state().selectedCell = -1;
        const QList<int> backwards{0, 1, 4, 3, 2, 0};
        for (int expected : backwards) {
            b.press(kTab, kShift);
            QCOMPARE(b.state().selectedCell, expected);
        }
        b.press(kTab, kCtrl);
        QCOMPARE(b.state().selectedCell, 0);
    }

    void tabBringsTheCellIntoView() {
        Board b({{20, 20}});
        const Box shown = shownBoardArea(b.app());
        const int below = b.add(20, static_cast<int>(shown.y2) + 300);
        selectCellAlone(b.app(), 0);
        b.press(kTab);
        QCOMPARE(b.state().selectedCell, below);
        QVERIFY(shownWhole(b.app(), below));
    }

    void anEmptyBoardBeeps() {
        Board b;
        b.press(kTab);
        b.press(kRightArrow);
        QCOMPARE(b.state().selectedCell, -1);
        QCOMPARE(b.t.toolkit.beeps, 2);
    }

    // F2 and Enter edit the selected method as a double click does; the menu key and
    // Shift+F10 open its menu. Nothing opens with nothing selected or other modifiers.
    void keysThatOpenTheSelectedCell_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("menu");
        QTest::newRow("F2") << kF2 << 0 << 1 << true << false;
        QTest::newRow("Enter") << kEnter << 0 << 1 << true << false;
        QTest::newRow("F2, nothing selected") << kF2 << 0 << -1 << false << false;
        QTest::newRow("Enter, nothing selected") << kEnter << 0 << -1 << false << false;
        QTest::newRow("Shift+F2") << kF2 << kShift << 1 << false << false;
        QTest::newRow("Ctrl+Enter") << kEnter << kCtrl << 1 << false << false;
        QTest::newRow("menu key") << kMenuKey << 0 << 1 << false << true;
        QTest::newRow("Shift+F10") << kF10 << kShift << 1 << false << true;
        QTest::newRow("F10") << kF10 << 0 << 1 << false << false;
        QTest::newRow("menu key, nothing selected") << kMenuKey << 0 << -1 << false << false;
    }
    void keysThatOpenTheSelectedCell() {
        QFETCH(int, key);
        QFETCH(int, shift);
        QFETCH(int, selected);
        QFETCH(bool, editor);
        QFETCH(bool, menu);
        Board b({{20, 20}, {80, 20}});
        int editorFor = -2;
        bool menuShown = false;
        b.app().windows.openMethodEditor = [&] { editorFor = b.state().selectedCell; };
        b.app().windows.showCellMenu = [&] { menuShown = true; };
        b.state().selectedCell = selected;
        b.press(key, shift);
        QCOMPARE(editorFor, editor ? selected : -2);
        // The editor takes the main window's input until it closes, as after a double click.
        QCOMPARE(b.t.toolkit.enabled, !editor);
        QCOMPARE(menuShown, menu);
    }
};

VIRLO_TEST(NavigationTest)
#include "navigation_test.moc"
