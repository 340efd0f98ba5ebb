#include <QImage>
#include <QPainter>
#include <QRegion>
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
    // paints each strip it uncovers as a repaint of that strip alone paints it. (Painting is not
    // quite the same from every origin or clip: an edge on half a pixel may round either way and
    // a dash may fall a pixel apart, so the pieces are compared with the paintings they come
    // from, not with one painting of the whole area.)
    void aMovedBoardIsPaintedAsAfresh_data() {
        QTest::addColumn<QPoint>("by");
        QTest::newRow("right") << QPoint(37, 0);
        QTest::newRow("up") << QPoint(0, -23);
        QTest::newRow("both ways") << QPoint(41, 27);
        QTest::newRow("a pixel back") << QPoint(-1, -1);
        QTest::newRow("further than the window") << QPoint(300, 0);
    }
    void aMovedBoardIsPaintedAsAfresh() {
        QFETCH(QPoint, by);
        QtTextMetrics metrics;
        Surface s(metrics);
        drawBusyBoard(s);
        RetainedPicture kept;
        // Small enough that Qt paints it on this thread alone: its own helper threads, which
        // ThreadSanitizer cannot follow, take only bigger areas.
        const QRect first(220, 160, 120, 90);
        kept.over(s, kPixelsPerMm, first);
        const QRect moved = first.translated(by);

        // Expected: the first area's pixels where the two overlap, and each strip the move
        // uncovers as a repaint of that strip alone paints it.
        QImage expected(moved.size(), QImage::Format_RGB32);
        QPainter assemble(&expected);
        assemble.drawImage(first.topLeft() - moved.topLeft(), paintedAfresh(s, first));
        for (const QRect& strip : QRegion(moved).subtracted(QRegion(first)))
            assemble.drawImage(strip.topLeft() - moved.topLeft(), paintedAfresh(s, strip));
        assemble.end();
        QCOMPARE(kept.over(s, kPixelsPerMm, moved), expected);

        // Texts drawn again before the board moves on, as selecting a cell draws its texts again:
        // where the areas overlap, the picture is painting afresh from one origin or the other;
        // the uncovered strips are their repaints, the new texts painted once. Text is
        // antialiased, so painted twice over itself, with nothing opaque between, it would come
        // out darker.
        s.setFontSize(9);
        for (float y = 12; y < 120; y += 6) {
            s.setCurrentPosition(22, y);
            s.print("Ørret, laks og sild i samme garn");
        }
        const QRect further = moved.translated(by);
        const QImage shown = kept.over(s, kPixelsPerMm, further);
        const QImage afresh = paintedAfresh(s, further);
        const QImage fromBefore = paintedAfresh(s, moved);
        QImage strips(further.size(), QImage::Format_RGB32);
        QPainter pieces(&strips);
        for (const QRect& strip : QRegion(further).subtracted(QRegion(moved)))
            pieces.drawImage(strip.topLeft() - further.topLeft(), paintedAfresh(s, strip));
        pieces.end();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QPoint board = QPoint(x, y) + further.topLeft();
                const QRgb pixel = shown.pixel(x, y);
                const bool right = moved.contains(board)
                                       ? pixel == afresh.pixel(x, y) ||
                                             pixel == fromBefore.pixel(board - moved.topLeft())
                                       : pixel == strips.pixel(x, y);
                QVERIFY2(right, qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
            }
    }
};

VIRLO_TEST(RetainedPictureTest)
#include "retainedpicture_test.moc"
