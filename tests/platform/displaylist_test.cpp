#include <QTest>

#include <algorithm>

#include "platform/displaylist.h"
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

class DisplayListTest : public QObject {
    Q_OBJECT
private slots:
    // Redraws that move some drawings back in, pass others over and draw new ones: the bucket
    // index, filed again once stale entries pile up, answers what a look at every operation
    // of the picture answers. Long lines across the board may be left out only where they
    // pass wide of the area.
    void replayedPicturesAreFoundAsTheyAreDrawn() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        DisplayList& picture = s.picture();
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
            const size_t previous = picture.opCount();
            picture.clearKeepingPrevious();
            // Every other stretch of 100 taken back, the rest drawn anew.
            for (size_t begin = 0; begin < previous; begin += 200) {
                QVERIFY(picture.replay(begin, std::min(previous, begin + 100)));
                for (int k = 0; k < 30; ++k)
                    draw(static_cast<int>(begin) + k, round);
            }
            QVERIFY(!picture.replay(0, 1)); // behind what was taken
            const auto& ops = picture.ops();
            for (const BoardRect& area :
                 {BoardRect{0, 0, 50, 50}, BoardRect{300, 200, 420, 330},
                  BoardRect{880, 690, 2000, 2000}, BoardRect{4000, 3000, 4100, 3050},
                  BoardRect{-500, 6900, 20000, 20000}}) {
                std::vector<std::uint32_t> found;
                picture.opsMeeting(area, 1, found);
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
};

VIRLO_TEST(DisplayListTest)
#include "displaylist_test.moc"
