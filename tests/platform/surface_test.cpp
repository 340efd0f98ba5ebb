/*
 * Checks a drawing surface measured in board units, and the widget that shows it. Calls on the
 * surface set its size, pen, fill, font and position, and the results are read back from its
 * display list, its picture and its current position. A counting observer follows what the surface
 * reports as drawn, cleared or changed. The last tests turn Qt keys, buttons and modifiers into
 * plain numbers and compare the widget's geometry with the surface's.
 */
#include <QTest>

#include <string>
#include <vector>

#include "platform/qtwidgets/boardwidget.h"
#include "platform/surface.h"
#include "support/fixedmetrics.h"
#include "support/testmain.h"

using namespace virlo;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one of the same name. Tests that need a surface build their own, so none depends on drawing
// state left by another.
class SurfaceTest : public QObject {
    Q_OBJECT
private slots:
    // The scale fixes the length of a unit, here 250 / 125 = 2. A later resize changes the extent
    // instead: 500 / 2 = 250 units.
    void scaleKeepsTheUnitWhenResized() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        s.setWidth(250);
        s.setHeight(100);
        s.setScale(125, 50);
        QCOMPARE(s.unitLength(), 2.0f);
        QCOMPARE(s.extentWidth(), 125.0f);
        s.setWidth(500);
        QCOMPARE(s.unitLength(), 2.0f);
        QCOMPARE(s.extentWidth(), 250.0f);
    }

    void textIsMeasuredInBoardUnits() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        s.setWidth(200);
        s.setScale(100, 100); // 2 mm a unit
        s.setFontSize(12);    // 12 mm a character with the fixed metrics
        // Three characters of 12 mm are 36 mm, or 18 units of 2 mm.
        QCOMPARE(s.textWidth("abc"), 18.0f);
        // Characters count, not bytes: these two take four bytes in UTF-8 but measure 24 mm, or 12
        // units.
        QCOMPARE(s.textWidth("æø"), 12.0f);
        QCOMPARE(s.lineHeight(), 6.0f);
        s.setCurrentPosition(5, 7);
        s.print("ab");
        // Printing moves x past the text, 5 + 2 * 6 = 17, and leaves y on the same line. The
        // text's bounds reach one line height down, 7 + 6 = 13.
        QCOMPARE(s.currentX(), 17.0f);
        QCOMPARE(s.currentY(), 7.0f);
        QCOMPARE(s.displayList().back().kind, DrawKind::Text);
        QCOMPARE(s.displayList().back().bounds.bottom, 13.0f);
        s.print(""); // nothing to draw, nothing recorded
        QCOMPARE(s.displayList().size(), size_t{1});
    }

    void operationsKeepThePenAndFillTheyWereDrawnWith() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        s.setPenColor(255);
        s.setPenStyle(PenStyle::Dashed);
        s.setFillPattern(4);
        s.setFillColor(65535);
        // The corners are given in reverse; the recorded bounds are put in order, so left is 10
        // and bottom is 40.
        s.rectangle(30, 40, 10, 20);
        // Changing the pen now must not reach back to the rectangle already recorded, which keeps
        // colour 255.
        s.setPenColor(0);
        s.circle(5, 5, 1);
        const auto& ops = s.displayList();
        QCOMPARE(ops[0].pen.color, 255);
        QCOMPARE(ops[0].pen.style, PenStyle::Dashed);
        QCOMPARE(ops[0].fill.pattern, 4);
        QCOMPARE(ops[0].bounds.left, 10.0f);
        QCOMPARE(ops[0].bounds.bottom, 40.0f);
        QCOMPARE(ops[1].pen.color, 0);
        QCOMPARE(ops[1].bounds.left, 4.0f);
        s.setCurrentPosition(3, 3);
        // Clearing also returns the current position to the origin, not just the list to empty.
        s.clear();
        QVERIFY(s.displayList().empty());
        QCOMPARE(s.currentX(), 0.0f);
        QCOMPARE(s.currentY(), 0.0f);
    }

    // Everything the redraw keeps and puts back of the surface's drawing state: what is drawn
    // after setPenState looks as it did where the state was taken.
    void penStateIsThePenFillFontAndPosition() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        s.setPenWidth(3);
        s.setPenColor(255);
        s.setFillPattern(0);
        s.setFontName("Courier New");
        s.setBold(true);
        s.setCurrentPosition(4, 5);
        const PenState kept = s.penState();
        Surface other(metrics);
        other.setPenState(kept);
        QVERIFY(other.penState().look == kept.look);
        QCOMPARE(other.currentX(), 4.0f);
        QCOMPARE(other.currentY(), 5.0f);
        other.print("a");
        other.rectangle(0, 0, 1, 1);
        const auto& ops = other.displayList();
        QCOMPARE(ops[0].font.name, std::string("Courier New"));
        QVERIFY(ops[0].font.bold);
        QCOMPARE(ops[1].pen.width, 3);
        QCOMPARE(ops[1].fill.pattern, 0);
        other.setFontName("Arial");
        QVERIFY(!(other.penState().look == kept.look));
    }

    // The observer hears of a clear and of each operation put in the picture, however it gets
    // there, but not of drawings moved back in from the picture before, nor of what is only
    // recorded; and nothing once it is taken away.
    void observerIsToldOfClearsAndOfWhatIsDrawn() {
        // Declared before the surface, so it outlives the surface that points to it.
        struct Heard : SurfaceObserver {
            int geometry = 0, cleared = 0, drawn = 0, feedback = 0;
            BoardRect lastBounds;
            void surfaceGeometryChanged() override { ++geometry; }
            void surfaceCleared() override { ++cleared; }
            void surfaceDrawn(const BoardRect& bounds) override {
                ++drawn;
                lastBounds = bounds;
            }
            void feedbackChanged() override { ++feedback; }
        } heard;
        test::FixedMetrics metrics;
        Surface s(metrics);
        s.setObserver(&heard);
        s.line(1, 2, 5, 8);
        QCOMPARE(heard.drawn, 1);
        QCOMPARE(heard.lastBounds.right, 5.0f);
        QCOMPARE(heard.lastBounds.bottom, 8.0f);
        s.print("");
        QCOMPARE(heard.drawn, 1);
        s.circle(3, 3, 1);
        s.clearKeepingPrevious();
        QCOMPARE(heard.cleared, 1);
        QCOMPARE(s.currentX(), 0.0f);
        QCOMPARE(s.currentY(), 0.0f);
        // The line and the circle come back from the previous picture without a report, so the
        // count stays at 2.
        QVERIFY(s.picture().replay(0, 2));
        QCOMPARE(heard.drawn, 2);
        // Drawing the same two again adds them to the picture a second time and reports each: 2 +
        // 2 = 4.
        s.picture().drawAgain(0, 2);
        QCOMPARE(heard.drawn, 4);
        std::vector<DrawOp> recorded;
        s.picture().recordInto(&recorded);
        s.rectangle(0, 0, 2, 2);
        // Ends the recording. The rectangle went to the vector alone, so the picture still holds
        // the two replayed operations and the two drawn again.
        s.picture().recordInto(nullptr);
        QCOMPARE(heard.drawn, 4);
        QCOMPARE(recorded.size(), size_t{1});
        QCOMPARE(s.picture().opCount(), size_t{4});
        // Only now does the recorded rectangle enter the picture, and the observer hears of it
        // with its own bounds.
        s.picture().placeRecorded(recorded, 0, 1);
        QCOMPARE(heard.drawn, 5);
        QCOMPARE(heard.lastBounds.right, 2.0f);
        s.clear();
        QCOMPARE(heard.cleared, 2);
        s.setWidth(10);
        s.showDemoRectangle();
        QCOMPARE(heard.geometry, 1);
        QCOMPARE(heard.feedback, 1);
        s.setObserver(nullptr);
        s.line(0, 0, 1, 1);
        s.clear();
        QCOMPARE(heard.drawn, 5);
        QCOMPARE(heard.cleared, 2);
    }

    void feedbackRectangleStartsHidden() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        QVERIFY(!s.demoRectangle().visible);
        s.setDemoLeft(3);
        s.setDemoTop(4);
        s.showDemoRectangle();
        QVERIFY(s.demoRectangle().visible);
        QCOMPARE(s.demoRectangle().left, 3.0f);
        s.hideDemoRectangle();
        QVERIFY(!s.demoRectangle().visible);
        // The feedback rectangle is kept apart from the drawing, so showing and hiding it leaves
        // no operation behind.
        QVERIFY(s.displayList().empty());
    }

    void boardKeyCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("digit 1") << int(Qt::Key_1) << 0 << 49;
        QTest::newRow("digit 9") << int(Qt::Key_9) << 0 << 57;
        QTest::newRow("ctrl digit 5") << int(Qt::Key_5) << int(Qt::ControlModifier) << 53;
        // Qt gives the keypad digit the same key as the one in the top row; only the modifier
        // tells them apart, and the keypad one yields 0.
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << 0;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << 46;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << 116;
        QTest::newRow("letter K") << int(Qt::Key_K) << 0 << 75;
        QTest::newRow("shifted 1 is a symbol")
            << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 0;
    }
    void boardKeyCodes() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QCOMPARE(BoardWidget::keyCodeOf(key, Qt::KeyboardModifiers(modifiers)), code);
    }

    void buttonAndModifierSets() {
        QCOMPARE(BoardWidget::buttonSetOf(Qt::LeftButton), 1);
        QCOMPARE(BoardWidget::buttonSetOf(Qt::RightButton), 2);
        QCOMPARE(BoardWidget::buttonSetOf(Qt::MiddleButton), 4);
        // Each button has its own bit, so a combination is their sum: 1 + 2 = 3. The modifiers
        // below work the same way.
        QCOMPARE(BoardWidget::buttonSetOf(Qt::LeftButton | Qt::RightButton), 3);
        QCOMPARE(BoardWidget::modifierSetOf(Qt::ShiftModifier), 1);
        QCOMPARE(BoardWidget::modifierSetOf(Qt::ControlModifier), 2);
        QCOMPARE(BoardWidget::modifierSetOf(Qt::AltModifier), 4);
        QCOMPARE(BoardWidget::modifierSetOf(Qt::ShiftModifier | Qt::ControlModifier), 3);
    }

    void widgetFollowsTheSurfaceGeometry() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        QWidget parent;
        // The parent is declared first so that the board is destroyed before it; a parent
        // destroyed first would delete this child, which lives on the stack.
        BoardWidget board(s, &parent);
        double ppm = board.pixelsPerMm();
        s.move(-25.4f, 50.8f);
        s.setWidth(254);
        s.setHeight(127);
        s.setScale(127, 63.5f); // 2 mm a unit
        // The widget has followed the setters with no call of its own. Millimetres become pixels
        // by its own density, so the test holds on any screen.
        QCOMPARE(board.geometry(), QRect(qRound(-25.4 * ppm), qRound(50.8 * ppm), qRound(254 * ppm),
                                         qRound(127 * ppm)));
        // A point 20 mm and 10 mm into the widget is 10 and 5 units at 2 mm a unit; the surface's
        // offset in its parent plays no part.
        QPointF p = board.toBoard(QPointF(20 * ppm, 10 * ppm));
        QCOMPARE(p.x(), 10.0);
        QCOMPARE(p.y(), 5.0);
    }
};

// The class has Q_OBJECT in a source file, so moc's output has to be included after it, as below,
// or its meta-object code would be missing at link time.
VIRLO_TEST(SurfaceTest)
#include "surface_test.moc"
