#include <QImage>
#include <QTest>

#include "platform/qt/qttextmetrics.h"
#include "platform/qt/retainedpicture.h"
#include "platform/surface.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr double kPixelsPerMm = 96 / 25.4;

// A board dense with what a move must keep exact: filled and patterned boxes over each other,
// thick and dashed lines across them, and antialiased text.
void drawBusyBoard(Surface& s) {
    s.setWidth(400);
    s.setHeight(300);
    s.setScale(200, 150);
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>((i * 37) % 180);
        const float y = static_cast<float>((i * 23) % 130);
        s.setFillPattern(i % 8);
        s.setFillColor(0x102030 * (i % 7 + 1));
        s.setPenWidth(1 + i % 3);
        s.setPenStyle(i % 4 == 0 ? PenStyle::Dashed : PenStyle::Solid);
        s.rectangle(x, y, x + 30, y + 14);
        s.line(x, y, x + 57, y + 41);
        s.setFontSize(6 + i % 5);
        s.setCurrentPosition(x + 2, y + 2);
        s.print("Æble og sild");
    }
}

QImage paintedAfresh(const Surface& s, const QRect& area) {
    RetainedPicture fresh;
    return fresh.over(s, kPixelsPerMm, area);
}

} // namespace

class RetainedPictureTest : public QObject {
    Q_OBJECT
private slots:
    // A board moved in the window keeps the pixels it showed where the two areas overlap, and
    // paints what it uncovers as painting afresh there would. (Painting is not quite the same
    // from every origin: an edge that falls on half a pixel may round either way, so the kept
    // pixels are those of the first area's painting, not the second's.)
    void aMovedBoardIsPaintedAsAfresh_data() {
        QTest::addColumn<QPoint>("by");
        QTest::newRow("right") << QPoint(37, 0);
        QTest::newRow("up") << QPoint(0, -53);
        QTest::newRow("both ways") << QPoint(101, 67);
        QTest::newRow("a pixel back") << QPoint(-1, -1);
        QTest::newRow("further than the window") << QPoint(900, 0);
    }
    void aMovedBoardIsPaintedAsAfresh() {
        QFETCH(QPoint, by);
        QtTextMetrics metrics;
        Surface s(metrics);
        drawBusyBoard(s);
        RetainedPicture kept;
        const QRect first(120, 80, 400, 300);
        kept.over(s, kPixelsPerMm, first);
        const QRect moved = first.translated(by);

        QImage expected = paintedAfresh(s, moved);
        const QImage before = paintedAfresh(s, first);
        const QRect overlap = first.intersected(moved);
        for (int y = overlap.top(); y <= overlap.bottom(); ++y)
            for (int x = overlap.left(); x <= overlap.right(); ++x)
                expected.setPixel(x - moved.left(), y - moved.top(),
                                  before.pixel(x - first.left(), y - first.top()));
        QCOMPARE(kept.over(s, kPixelsPerMm, moved), expected);

        // A cell drawn again before the board moves on, as selecting it does: the picture
        // differs from painting afresh only where painting from the two origins already differs.
        s.setFillPattern(0);
        s.setFillColor(0x00ff00);
        s.setPenWidth(2);
        s.rectangle(20, 10, 190, 120);
        // Text is antialiased, so painted twice over itself it would come out darker.
        s.setFontSize(9);
        for (float y = 12; y < 120; y += 6) {
            s.setCurrentPosition(22, y);
            s.print("Ørret, laks og sild i samme garn");
        }
        const QRect further = moved.translated(by);
        const QImage shown = kept.over(s, kPixelsPerMm, further);
        const QImage afresh = paintedAfresh(s, further);
        QCOMPARE(shown.pixel(shown.rect().center()), afresh.pixel(afresh.rect().center()));
        const QImage fromBefore = paintedAfresh(s, moved);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != afresh.pixel(x, y)) {
                    const QPoint board = QPoint(x, y) + further.topLeft();
                    QVERIFY2(moved.contains(board) &&
                                 fromBefore.pixel(board - moved.topLeft()) == shown.pixel(x, y),
                             qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
                }
    }
};

VIRLO_TEST(RetainedPictureTest)
#include "retainedpicture_test.moc"
