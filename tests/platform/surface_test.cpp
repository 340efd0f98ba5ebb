#include <QTest>

#include <algorithm>

#include "platform/qtwidgets/boardwidget.h"
#include "platform/surface.h"
#include "support/fixedmetrics.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Whether the line of op passes through the rectangle (clipped as Liang and Barsky do).
bool crosses(const DrawOp& op, const BoardRect& r) {
    double from = 0, to = 1;
    const double dx = double{op.x2} - op.x1, dy = double{op.y2} - op.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {op.x1 - double{r.left}, double{r.right} - op.x1, op.y1 - double{r.top},
                        double{r.bottom} - op.y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
        } else if (p[k] < 0) {
            from = std::max(from, q[k] / p[k]);
        } else {
            to = std::min(to, q[k] / p[k]);
        }
    }
    return from <= to;
}

} // namespace

class SurfaceTest : public QObject {
    Q_OBJECT
private slots:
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
        QCOMPARE(s.textWidth("abc"), 18.0f);
        QCOMPARE(s.textWidth("æø"), 12.0f);
        QCOMPARE(s.lineHeight(), 6.0f);
        s.setCurrentPosition(5, 7);
        s.print("ab");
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
        s.rectangle(30, 40, 10, 20);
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
        s.clear();
        QVERIFY(s.displayList().empty());
        QCOMPARE(s.currentX(), 0.0f);
        QCOMPARE(s.currentY(), 0.0f);
    }

    // Redraws that move some drawings back in, pass others over and draw new ones: the bucket
    // index, filed again once stale entries pile up, answers what a look at every operation
    // of the picture answers. Long lines across the board may be left out only where they
    // pass wide of the area.
    void replayedPicturesAreFoundAsTheyAreDrawn() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        auto draw = [&](int k, int round) {
            const float x = static_cast<float>((k * 37 + round * 11) % 900);
            const float y = static_cast<float>((k * 53) % 700);
            s.rectangle(x, y, x + 20 + k % 30, y + 12);
            if (k % 10 == 0)
                s.line(x, y, 900 - x, 700 - y); // across many buckets
            if (k % 10 == 5)
                s.line(x * 8, y, 9000 - x * 9, 7000 - y * 9); // across many coarse ones
        };
        for (int k = 0; k < 3000; ++k)
            draw(k, 0);
        int leftOut = 0, linesCrossing = 0;
        for (int round = 1; round <= 12; ++round) {
            const size_t previous = s.opCount();
            s.clearKeepingPrevious();
            // Every other stretch of 100 taken back, the rest drawn anew.
            for (size_t begin = 0; begin < previous; begin += 200) {
                QVERIFY(s.replay(begin, std::min(previous, begin + 100)));
                for (int k = 0; k < 30; ++k)
                    draw(static_cast<int>(begin) + k, round);
            }
            QVERIFY(!s.replay(0, 1)); // behind what was taken
            const auto& ops = s.displayList();
            for (const BoardRect& area :
                 {BoardRect{0, 0, 50, 50}, BoardRect{300, 200, 420, 330},
                  BoardRect{880, 690, 2000, 2000}, BoardRect{4000, 3000, 4100, 3050},
                  BoardRect{-500, 6900, 20000, 20000}}) {
                std::vector<std::uint32_t> found;
                s.opsMeeting(area, 1, found);
                const BoardRect wide{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
                size_t next = 0;
                for (std::uint32_t k = 0; k < ops.size(); ++k) {
                    const bool listed = next < found.size() && found[next] == k;
                    next += listed ? 1 : 0;
                    const bool boundsMeet = ops[k].bounds.intersects(wide);
                    QVERIFY2(boundsMeet || !listed, "found, though its bounds lie elsewhere");
                    if (boundsMeet && !listed) {
                        QVERIFY2(ops[k].kind == DrawKind::Line && !crosses(ops[k], wide),
                                 "left out, though it meets the area");
                        ++leftOut;
                    } else if (listed && ops[k].kind == DrawKind::Line && crosses(ops[k], wide)) {
                        ++linesCrossing;
                    }
                }
                QCOMPARE(next, found.size());
            }
        }
        QVERIFY(leftOut > 0);
        QVERIFY(linesCrossing > 0);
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
        QVERIFY(s.displayList().empty());
    }

    void boardKeyCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("digit 1") << int(Qt::Key_1) << 0 << 49;
        QTest::newRow("digit 9") << int(Qt::Key_9) << 0 << 57;
        QTest::newRow("ctrl digit 5") << int(Qt::Key_5) << int(Qt::ControlModifier) << 53;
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
        BoardWidget board(s, &parent);
        double ppm = board.pixelsPerMm();
        s.move(-25.4f, 50.8f);
        s.setWidth(254);
        s.setHeight(127);
        s.setScale(127, 63.5f); // 2 mm a unit
        QCOMPARE(board.geometry(), QRect(qRound(-25.4 * ppm), qRound(50.8 * ppm), qRound(254 * ppm),
                                         qRound(127 * ppm)));
        QPointF p = board.toBoard(QPointF(20 * ppm, 10 * ppm));
        QCOMPARE(p.x(), 10.0);
        QCOMPARE(p.y(), 5.0);
    }
};

VIRLO_TEST(SurfaceTest)
#include "surface_test.moc"
