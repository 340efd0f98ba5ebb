// The part of the board a PNG, SVG or PDF shows: the cells' boxes and their margin kept on the
// board, the whole board, scaled or fitted to a size; and the cells' titles.
#include <QTest>
#include <array>
#include <cmath>

#include "board/parsedboxes.h"
#include "board/redraw/redraw.h"
#include "core/codec.h"
#include "export/exportfixture.h"
#include "export/pictureframe.h"
#include "platform/qt/surfacebitmap.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// A board drawn with cells placed where a test puts them.
struct Board : test::ExportApp {
    void cellAt(const std::string& name, float x, float y, const std::string& summary = "") {
        method(name, summary);
        const int i = a().store.itemList.count() - 1;
        std::string item = setTagValue(a().store.itemList.line(i), "positionX", numberText(x));
        a().store.itemList.replace(i, setTagValue(item, "positionY", numberText(y)));
    }
    // One pixel for each board unit, so the frame reads in board units.
    double pixelPerUnit() { return 1.0 / a().canvas.unitLength(); }
    Box box(int i) { return readBox(a().store.sizeList.line(i)); }
    PictureFrame frame(const PictureSizing& sizing = {}) {
        redrawAll(a());
        return pictureFrameOf(a(), pixelPerUnit(), sizing);
    }
};

// left, top, right, bottom
using Edges = std::array<std::int64_t, 4>;
Edges edgesOf(const PictureFrame& f) {
    return {f.left, f.top, f.left + f.width, f.top + f.height};
}
Edges roundedEdges(double left, double top, double right, double bottom) {
    return {std::llround(left), std::llround(top), std::llround(right), std::llround(bottom)};
}

} // namespace

class PictureFrameTest : public QObject {
    Q_OBJECT
private slots:
    void cellsAndTheirMargin() {
        Board one;
        one.cellAt("Alfa", 100, 60);
        PictureFrame f = one.frame({PictureCrop::Cells, PictureBackground::White});
        Box b = one.box(0);
        QCOMPARE(edgesOf(f), roundedEdges(b.x1 - kCropMargin, b.y1 - kCropMargin,
                                          b.x2 + kCropMargin, b.y2 + kCropMargin));
        QCOMPARE(f.pixelsPerMm, one.pixelPerUnit());
        QCOMPARE(f.background, PictureBackground::White);

        // Cells far apart are framed together; a cell without a name is not drawn, and the
        // box its line of sizeList holds (at the origin) is no part of the picture.
        Board far;
        far.cellAt("Nær", 300, 200);
        far.method("");
        far.cellAt("Fjern", 4000, 2500);
        f = far.frame();
        const Box near = far.box(0), distant = far.box(2);
        QCOMPARE(edgesOf(f), roundedEdges(near.x1 - kCropMargin, near.y1 - kCropMargin,
                                          distant.x2 + kCropMargin, distant.y2 + kCropMargin));

        // At the origin the margin is cut by the board's edge: nothing left of or above it.
        Board origin;
        origin.cellAt("Hjørne", 0, 0);
        f = origin.frame();
        b = origin.box(0);
        QCOMPARE(edgesOf(f), roundedEdges(0, 0, b.x2 + kCropMargin, b.y2 + kCropMargin));
    }

    // No cells, or the whole board asked for: the board's own picture, as the BMP has it.
    void wholeBoard_data() {
        QTest::addColumn<bool>("withCell");
        QTest::addColumn<int>("crop");
        QTest::addColumn<double>("scale");
        QTest::newRow("no cells") << false << int(PictureCrop::Cells) << 1.0;
        QTest::newRow("board asked for") << true << int(PictureCrop::Board) << 1.0;
        QTest::newRow("board scaled") << true << int(PictureCrop::Board) << 0.37;
        QTest::newRow("board at the most") << true << int(PictureCrop::Board) << kMostScale;
    }
    void wholeBoard() {
        QFETCH(bool, withCell);
        QFETCH(int, crop);
        QFETCH(double, scale);
        Board t;
        if (withCell)
            t.cellAt("Alfa", 120, 80);
        redrawAll(t.a());
        constexpr double kPixelsPerMm = 96 / 25.4;
        const PictureFrame f = pictureFrameOf(t.a(), kPixelsPerMm,
                                              {PictureCrop(crop), PictureBackground::Board, scale});
        const PixelSize board = surfacePixelSize(t.a().canvas, kPixelsPerMm * scale);
        QCOMPARE(f.pixelsPerMm, kPixelsPerMm * scale);
        QCOMPARE(edgesOf(f), (Edges{0, 0, board.width, board.height}));
    }

    // Scaled, every edge is the edge at the new resolution; fitted, the side asked for is
    // exactly its size, the other keeps the proportions, and with both the picture fits both.
    void scaledAndFitted_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<qint64>("fitWidth");
        QTest::addColumn<qint64>("fitHeight");
        QTest::addColumn<qint64>("width");  // -1: whatever the proportions give
        QTest::addColumn<qint64>("height"); // -1: whatever the proportions give
        QTest::newRow("halved") << 0.5 << qint64(0) << qint64(0) << qint64(-1) << qint64(-1);
        QTest::newRow("smallest scale")
            << kLeastScale << qint64(0) << qint64(0) << qint64(-1) << qint64(-1);
        QTest::newRow("width") << 1.0 << qint64(333) << qint64(0) << qint64(333) << qint64(-1);
        QTest::newRow("height") << 1.0 << qint64(0) << qint64(77) << qint64(-1) << qint64(77);
        QTest::newRow("both, width binds")
            << 1.0 << qint64(333) << qint64(100000) << qint64(333) << qint64(-1);
        QTest::newRow("both, height binds")
            << 1.0 << qint64(100000) << qint64(77) << qint64(-1) << qint64(77);
        QTest::newRow("one pixel") << 1.0 << qint64(1) << qint64(0) << qint64(1) << qint64(1);
    }
    void scaledAndFitted() {
        QFETCH(double, scale);
        QFETCH(qint64, fitWidth);
        QFETCH(qint64, fitHeight);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        Board t;
        t.cellAt("Alfa", 140, 90, "en oppsummering");
        t.cellAt("Beta", 900, 400);
        const PictureFrame plain = t.frame();
        const PictureFrame f =
            t.frame({PictureCrop::Cells, PictureBackground::Board, scale, fitWidth, fitHeight});
        const double factor = f.pixelsPerMm / plain.pixelsPerMm;
        if (fitWidth == 0 && fitHeight == 0)
            QCOMPARE(factor, scale);
        // The frame is the same part of the board, to a pixel of rounding at each edge.
        const auto near = [&](std::int64_t scaled, std::int64_t unscaled) {
            return std::llabs(scaled - std::llround(static_cast<double>(unscaled) * factor)) <= 1;
        };
        QVERIFY(near(f.left, plain.left));
        QVERIFY(near(f.top, plain.top));
        QVERIFY(near(f.width, plain.width) || f.width == 1);
        QVERIFY(near(f.height, plain.height) || f.height == 1);
        QVERIFY(f.width >= 1 && f.height >= 1);
        if (width >= 0)
            QCOMPARE(f.width, width);
        if (height >= 0)
            QCOMPARE(f.height, height);
        if (fitWidth > 0)
            QVERIFY(f.width <= fitWidth);
        if (fitHeight > 0)
            QVERIFY(f.height <= fitHeight);
        // Never past the board at its new resolution.
        const PixelSize board = surfacePixelSize(t.a().canvas, f.pixelsPerMm);
        QVERIFY(f.left >= 0 && f.left + f.width <= board.width);
        QVERIFY(f.top >= 0 && f.top + f.height <= board.height);
    }

    void titlesAreNameAndSummary() {
        test::ExportApp t;
        t.method("Alfa", "Første bokstav");
        t.method("Beta");
        t.method("");
        const auto titleOf = cellTitles(t.a());
        QCOMPARE(titleOf(0), std::string("Alfa\nFørste bokstav"));
        QCOMPARE(titleOf(1), std::string("Beta"));
        QCOMPARE(titleOf(2), std::string()); // not drawn
        QCOMPARE(titleOf(3), std::string()); // no such cell
        // Read when asked: a cell renamed since is titled by its new name.
        t.a().store.itemList.replace(
            1, setTagValue(t.a().store.itemList.line(1), "methodName", "Gamma"));
        QCOMPARE(titleOf(1), std::string("Gamma"));
    }
};

VIRLO_TEST(PictureFrameTest)
#include "pictureframe_test.moc"
