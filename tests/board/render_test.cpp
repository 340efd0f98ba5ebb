/*
 * Renders real boards to images and judges them by their pixels, with Qt's own text metrics. Each
 * test fills a QtBoard and has redrawAll lay it out, which also writes the boxes that pixelBox
 * later turns into image coordinates; the wrapping test instead calls drawWrappedText directly.
 * The checks cover fills, hatching and the dashed link, line breaks against a plain reference
 * method, painting of a part against the same part of the whole picture, and text kept within its
 * cell at each zoom step.
 */
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "app/app.h"
#include "board/cell.h"
#include "board/textwrap.h"
#include "board/redraw/redraw.h"
#include "board/view.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacepainter.h"
#include "startup/startup.h"
#include "support/scriptedtoolkit.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr double kPixelsPerMm = 96 / 25.4;
// Red is in the lowest byte and blue in the highest, the reverse of QRgb. That is why 0xFF0000 is
// blue here and is compared with Qt::blue below.
constexpr std::int32_t kGreen = 0x00FF00;
constexpr std::int32_t kBlue = 0xFF0000;

// The program with real Qt text metrics, started in a folder of its own.
struct QtBoard {
    QtBoard() {
        StartupEnvironment env;
        env.programPath = dir.path().toStdString() + "/virlo";
        startUp(app, env);
    }
    // Returns the new cell's index, taken as the last in the list, for use with pixelBox.
    int addCell(int x, int y, const std::string& name, const std::string& description,
                std::int32_t color, int fill) {
        app.store.addMethod(makeItemRecord({numberText(x), numberText(y), name, description,
                                            numberText(color), numberText(fill)}),
                            "");
        return app.store.itemList.count() - 1;
    }
    // The drawn box of cell i in image pixels.
    QRectF pixelBox(int i) const {
        // Reads the box that the last redraw wrote, so redrawAll has to run after the cell is
        // added. Units become pixels by way of millimetres: pixels per mm times mm per unit.
        const std::string& r = app.store.sizeList.line(i);
        const double ppu = kPixelsPerMm * app.canvas.unitLength();
        return QRectF(QPointF(numberValue(getTagValue(r, "X1")) * ppu,
                              numberValue(getTagValue(r, "Y1")) * ppu),
                      QPointF(numberValue(getTagValue(r, "X2")) * ppu,
                              numberValue(getTagValue(r, "Y2")) * ppu));
    }
    QImage render() const { return renderSurface(app.canvas, kPixelsPerMm); }

    // Members are built in this order and destroyed in reverse. The app is given the toolkit and
    // the metrics, so it must come after them; the folder comes first and outlives all three.
    QTemporaryDir dir;
    test::ScriptedToolkit toolkit;
    QtTextMetrics metrics;
    App app{toolkit, metrics};
};

struct Census {
    int total = 0, matching = 0, background = 0;
};

// Pixels inside r (shrunk by inset) that have the given colour, and that show the background.
Census census(const QImage& image, const QRectF& r, int inset, QRgb color, QRgb background) {
    Census c;
    // The rectangle is first widened to whole pixels, then shrunk, then cut to the image, so
    // pixel() is not asked for a point outside it. QRect's right and bottom are the last pixels
    // inside, hence the <= in the loops.
    const QRect inner =
        r.toAlignedRect().adjusted(inset, inset, -inset, -inset).intersected(image.rect());
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            // The mask drops the alpha byte. Colours must match exactly, so a pixel blended at an
            // edge counts in the total but as neither colour.
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            ++c.total;
            c.matching += p == (color & 0xFFFFFF) ? 1 : 0;
            c.background += p == (background & 0xFFFFFF) ? 1 : 0;
        }
    return c;
}

bool isDark(QRgb p) {
    // By qGray's weights pure green gives 127 and is not dark, while pure blue gives 39 and is.
    // Counts of dark pixels must therefore keep clear of blue cells.
    return qGray(p) < 100;
}

// The lines of text as wrapped by measuring every line prefix whole, token by token: what the
// wrapping must give, however it measures.
std::vector<std::string> linesMeasuredWhole(const Surface& canvas, const std::string& text,
                                            float width) {
    std::vector<std::string> lines;
    std::string line, previous;
    // Each token ends after a space, period or comma; the last is what follows the last one.
    for (size_t start = 0;;) {
        // "AV. To" gives the tokens "AV.", " " and "To". If the text ends with a separator, start
        // equals its size and the last token is empty, which substr allows.
        const size_t found = text.find_first_of(" .,", start);
        const size_t end = found == std::string::npos ? text.size() : found + 1;
        const std::string token = text.substr(start, end - start);
        line += token;
        if (canvas.textWidth(line) > width) {
            // What fitted before this token becomes a line. If nothing stood there, the line is
            // empty, and it still counts. A token too wide on its own is not split but gets a line
            // to itself.
            lines.push_back(previous);
            // A token that starts with a space is that space alone, because tokens end at one; the
            // new line then starts empty.
            line = token.starts_with(' ') ? token.substr(1) : token;
        }
        previous = line;
        if (found == std::string::npos)
            break;
        start = end;
    }
    lines.push_back(line);
    return lines;
}

} // namespace

class RenderTest : public QObject {
    Q_OBJECT
private slots:
    void solidAndHatchedCellsJoinedByADashedLine() {
        QtBoard b;
        const int solid = b.addCell(20, 20, "fylt", "grønn celle", kGreen, 0);
        const int hatched = b.addCell(80, 20, "rutet", "blått rutenett", kBlue, 6);
        b.app.store.addLink(makeLinkRecord("fylt", "rutet"));
        redrawAll(b.app);
        const QImage image = b.render();
        const QRgb background = toQColor(b.app.canvas.backgroundColor()).rgb();

        // The inset of 3 pixels keeps the outline out of the count. The name and the description
        // are printed over the fill, so well over half is asked for and not all of it.
        const Census s = census(image, b.pixelBox(solid), 3, QColor(Qt::green).rgb(), background);
        QVERIFY2(s.matching > s.total * 6 / 10, "the solid cell is filled in its colour");
        QCOMPARE(s.background, 0);

        const Census h = census(image, b.pixelBox(hatched), 3, QColor(Qt::blue).rgb(), background);
        QVERIFY2(h.matching > h.total / 20, "the hatch lines are in the cell's colour");
        QVERIFY2(h.background > h.total / 3, "the board shows between the hatch lines");

        // Along the link, between the two boxes: dashes and gaps.
        const std::string& link = b.app.store.linkSizeList.line(0);
        const double ppu = kPixelsPerMm * b.app.canvas.unitLength();
        const int row = static_cast<int>(numberValue(getTagValue(link, "Y1")) * ppu);
        // Four pixels clear of each box, so that neither the outlines nor the blue cell count as
        // parts of the line.
        const int from = static_cast<int>(b.pixelBox(solid).right()) + 4;
        const int to = static_cast<int>(b.pixelBox(hatched).left()) - 4;
        QVERIFY(to - from > 100);
        int dark = 0;
        for (int x = from; x <= to; ++x) {
            bool hit = false;
            // Three rows are searched because cutting the height to a whole pixel may miss the
            // line by one.
            for (int y = row - 1; y <= row + 1; ++y)
                hit = hit || isDark(image.pixel(x, y));
            dark += hit ? 1 : 0;
        }
        const int span = to - from + 1;
        // A solid line would make nearly every column dark and a missing one none; a dashed line
        // lies between the two limits.
        QVERIFY2(dark > span / 4, "the line runs from one cell to the other");
        QVERIFY2(dark < span * 9 / 10, "the line is dashed");
    }

    // Lines break where measuring each prefix whole breaks them, with real fonts whose pairs
    // kern across the breaks ("A V", "T.", "Y,"), at every width from narrow to wide.
    void wrappingBreaksWhereWholePrefixesDo() {
        QtBoard b;
        Surface& canvas = b.app.canvas;
        const std::string text = "AV. To, Ty. Wa VA. LT, PA. AVAVAV. Yo. r. F, T. Y. "
                                 "Fremgangsmåte: æøå ÆØÅ, WAVE. A A A V V V. 1. 11, 111 ";
        int lineCount = 0;
        for (bool bold : {false, true})
            for (float points : {8.f, 12.f, 18.f})
                for (float width = 2; width < 160; width += 0.37f) {
                    // The font must be set before the reference measures, as both methods have to
                    // use the same one.
                    canvas.setBold(bold);
                    canvas.setFontSize(points);
                    const std::vector<std::string> expected =
                        linesMeasuredWhole(canvas, text + text, width);
                    // Empties the display list, so that it holds this round's lines only. Starting
                    // from 0, 0 makes the returned bottom equal to the number of lines times the
                    // line height.
                    canvas.clear();
                    canvas.setCurrentPosition(0, 0);
                    const float bottom = drawWrappedText(b.app, text + text, width, 0, true);
                    std::vector<std::string> printed;
                    for (const DrawOp& op : canvas.displayList())
                        printed.push_back(op.text);
                    std::vector<std::string> nonEmpty;
                    // Empty lines print nothing and are left out here, but they still take up
                    // height, so the bottom below counts all the expected lines.
                    for (const std::string& line : expected)
                        if (!line.empty())
                            nonEmpty.push_back(line);
                    QCOMPARE(printed, nonEmpty);
                    QCOMPARE(bottom, static_cast<float>(expected.size()) * canvas.lineHeight());
                    lineCount += static_cast<int>(expected.size());
                }
        QVERIFY(lineCount > 5000); // many widths, many breaks
    }

    // A window repaints only what was exposed, through a painter placed at that area.
    void exposedAreaIsPaintedAsInTheWholePicture() {
        QtBoard b;
        const int left = b.addCell(20, 20, "venstre", "første celle", kGreen, 7);
        const int right = b.addCell(80, 20, "høyre", "andre celle", kBlue, 7);
        b.app.store.addLink(makeLinkRecord("venstre", "høyre"));
        redrawAll(b.app);
        const QImage whole = b.render();
        const QColor background = toQColor(b.app.canvas.backgroundColor());

        // Reaches 60 pixels past the cell on the right, so the area also cuts through the link.
        const QRect exposed = b.pixelBox(left).toAlignedRect().adjusted(-10, -10, 60, 10);
        // Comparing QImages takes in size and format as well as pixels, so the part needs the
        // format of the whole picture.
        QImage part(exposed.size(), QImage::Format_RGB32);
        part.fill(background);
        {
            QPainter painter(&part);
            // Moves the area's top left corner to the image's origin; the area passed to
            // paintSurface stays in the coordinates of the whole surface.
            painter.translate(-exposed.topLeft());
            paintSurface(painter, b.app.canvas, kPixelsPerMm, QRectF(exposed));
        }
        QCOMPARE(part, whole.copy(exposed));

        // A thin strip just right of the cell's edge: only the outline's own width reaches it.
        const int edge = static_cast<int>(b.pixelBox(left).right()) + 1;
        // The strip lies beside the cell's bare rectangle. Choosing what to paint by that
        // rectangle, without the pen's width, would leave the outline out.
        const QRect strip(edge, exposed.top(), 3, exposed.height());
        QImage thin(strip.size(), QImage::Format_RGB32);
        thin.fill(background);
        {
            QPainter painter(&thin);
            painter.translate(-strip.topLeft());
            paintSurface(painter, b.app.canvas, kPixelsPerMm, QRectF(strip));
        }
        QCOMPARE(thin, whole.copy(strip));

        // Without a clip, what lies wholly outside the area is not painted at all.
        QImage unclipped(whole.size(), QImage::Format_RGB32);
        unclipped.fill(background);
        {
            QPainter painter(&unclipped);
            paintSurface(painter, b.app.canvas, kPixelsPerMm, b.pixelBox(left));
        }
        const Census c = census(unclipped, b.pixelBox(right), 0, 0, background.rgb());
        // Every pixel of the right cell's box must still be background. The painter has no clip,
        // so anything painted there would show.
        QCOMPARE(c.background, c.total);
    }

    void textStaysInsideItsBox_data() {
        QTest::addColumn<int>("steps"); // zoom steps from 2.0: negative zooms out
        QTest::newRow("1.0") << -2;
        QTest::newRow("1.5") << -1;
        QTest::newRow("2.0") << 0;
        QTest::newRow("2.5") << 1;
        QTest::newRow("3.0") << 2;
    }
    void textStaysInsideItsBox() {
        QFETCH(int, steps);
        QtBoard b;
        // Each step is half a zoom unit: two steps out from 2.0 give 1.0, two steps in give 3.0.
        // The cell is added afterwards, so it is laid out at the final zoom.
        for (int n = 0; n < std::abs(steps); ++n)
            steps > 0 ? zoomIn(b.app) : zoomOut(b.app);
        const int i =
            b.addCell(15, 12, "beregn samlet lønn for alle ansatte",
                      "Går gjennom listen, summerer W og M, og returnerer totalen.", 0xFFFFFF, 0);
        redrawAll(b.app);
        const QImage image = b.render();
        const QRgb background = toQColor(b.app.canvas.backgroundColor()).rgb();
        const QRect box = b.pixelBox(i).toAlignedRect();
        const QRect allowed = box.adjusted(-3, -3, 3, 3); // the outline's own width
        // The ring between the two rectangles, from 3 pixels outside the box to 4 inside, holds
        // the outline and is counted in neither sum. Dark pixels within are then the text on the
        // white fill.
        const QRect inner = box.adjusted(4, 4, -4, -4);
        int outside = 0, darkInside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (!allowed.contains(x, y))
                    outside += (p & 0xFFFFFF) != (background & 0xFFFFFF) ? 1 : 0;
                else if (inner.contains(x, y))
                    darkInside += isDark(p) ? 1 : 0;
            }
        QCOMPARE(outside, 0);
        QVERIFY2(darkInside > 50, "the name and the description are printed");
    }
};

VIRLO_TEST(RenderTest)
#include "render_test.moc"
