#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <random>

#include "app/app.h"
#include "board/cell.h"
#include "board/celllayout.h"
#include "board/gestures.h"
#include "board/hittest.h"
#include "board/keys.h"
#include "board/redraw/redraw.h"
#include "board/view.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "platform/inputcodes.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacepainter.h"
#include "spreadboard.h"
#include "startup/startup.h"
#include "support/scriptedtoolkit.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr double kPixelsPerMm = 96 / 25.4;

// The program with real Qt metrics; plain boards measure every cell on every drawing, build
// every operation of every redraw and never cover an earlier drawing, which is what the kept
// layouts, the reused drawings and covered layers must equal.
struct Board {
    explicit Board(bool plain) {
        StartupEnvironment env;
        env.programPath = dir.path().toStdString() + "/virlo";
        startUp(app, env);
        if (plain) {
            setRedrawOptions(app,
                             {.reuseDrawings = false, .keepLayouts = false, .coverLayers = false});
        } else {
            // Even this small board is drawn ahead on threads when it is drawn afresh.
            setRedrawOptions(app, {.threads = 3, .threadsFromCells = 1});
        }
        // Overlapping cells in solid, see-through and hatched fills; two share a name; one
        // summary starts with a word wider than the cell.
        add(20, 20, "public void testMetode()", "Leser alle linjer, sorterer dem.", 65535, 0);
        add(40, 30, "les()", "Under den forrige, gjennomsiktig.", 255, 1);
        add(120, 25, "skriv()", "Skraverte diagonaler.", 16711680, 7);
        add(60, 90, "les()", "Samme navn, senere i listen.", 65280, 0);
        add(160, 80, "x()", "Ekstraordinærtlangtordsomikkefår plass.", 16777215, 0);
        link("public void testMetode()", "les()");
        link("skriv()", "x()");
        link("x()", "public void testMetode()");
        redrawAll(app);
    }
    void add(int x, int y, const std::string& name, const std::string& summary, std::int32_t color,
             int fill) {
        app.store.addMethod(makeItemRecord({numberText(x), numberText(y), name, summary,
                                            numberText(color), numberText(fill)}),
                            "");
    }
    void link(const std::string& source, const std::string& target) {
        app.store.addLoadedLink(makeLinkRecord(source, target));
    }
    void setField(int i, const char* tag, const std::string& value) {
        app.store.itemList.replace(i, setTagValue(app.store.itemList.line(i), tag, value));
    }
    void dropBy(int i, float dx, float dy) {
        const std::string& box = app.store.sizeList.line(i);
        const float x = numberFloat(getTagValue(box, "X1")) + 2;
        const float y = numberFloat(getTagValue(box, "Y1")) + 2;
        canvas_MouseDown(app, kLeft, 0, x, y);
        canvas_MouseMove(app, kLeft, 0, x + dx, y + dy);
        canvas_MouseUp(app, kLeft, 0, x + dx, y + dy);
    }
    void pressOn(int i) {
        const std::string& box = app.store.sizeList.line(i);
        const float x = numberFloat(getTagValue(box, "X1")) + 2;
        const float y = numberFloat(getTagValue(box, "Y1")) + 2;
        canvas_MouseDown(app, kLeft, 0, x, y);
        canvas_MouseUp(app, kLeft, 0, x, y);
    }
    QImage render() const { return renderSurface(app.canvas, kPixelsPerMm); }

    QTemporaryDir dir;
    test::ScriptedToolkit toolkit;
    QtTextMetrics metrics;
    App app{toolkit, metrics};
};

using Step = std::function<void(Board&)>;

void compareOps(const Surface& kept, const Surface& plain) {
    const auto& a = kept.displayList();
    const auto& b = plain.displayList();
    QCOMPARE(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        QCOMPARE(int(a[k].kind), int(b[k].kind));
        QCOMPARE(a[k].text, b[k].text);
        QCOMPARE(a[k].x1, b[k].x1);
        QCOMPARE(a[k].y1, b[k].y1);
        QCOMPARE(a[k].x2, b[k].x2);
        QCOMPARE(a[k].y2, b[k].y2);
        QCOMPARE(a[k].bounds.right, b[k].bounds.right);
        QCOMPARE(a[k].bounds.bottom, b[k].bounds.bottom);
        QCOMPARE(a[k].bounds.left, b[k].bounds.left);
        QCOMPARE(a[k].bounds.top, b[k].bounds.top);
        QVERIFY(a[k].pen == b[k].pen);
        QVERIFY(a[k].fill == b[k].fill);
        QCOMPARE(a[k].fill.pattern, b[k].fill.pattern);
        QCOMPARE(a[k].font.size, b[k].font.size);
        QCOMPARE(a[k].font.name, b[k].font.name);
    }
}

} // namespace

class CachedDrawingTest : public QObject {
    Q_OBJECT

private slots:
    // Each step follows the ones before it, on a board that keeps its layouts and covers what
    // it paints over, and on one that measures and appends everything: the boxes, the
    // operations and the pixels stay the same.
    void keptLayoutsAndCoveredLayersDrawWhatPlainDrawingDoes_data() {
        QTest::addColumn<Step>("step");
        QTest::newRow("presses redraw cells in place") << Step([](Board& b) {
            for (int k = 0; k < 5; ++k)
                for (int i : {0, 1, 2, 4})
                    b.pressOn(i);
        });
        QTest::newRow("redrawn with nothing changed") << Step([](Board& b) {
            redrawAll(b.app);
            redrawAll(b.app);
        });
        QTest::newRow("dropped onto another cell and back") << Step([](Board& b) {
            b.dropBy(2, -70, 10);
            b.dropBy(2, 70, -10);
        });
        QTest::newRow("a linked cell dropped") << Step([](Board& b) { b.dropBy(4, 15, 40); });
        QTest::newRow("colour key on the selection")
            << Step([](Board& b) { canvas_KeyDown(b.app, kDigit1 + 3, 0); });
        QTest::newRow("pattern key on the selection")
            << Step([](Board& b) { canvas_KeyDown(b.app, kDigit1 + 2, 2); });
        QTest::newRow("recoloured and redrawn") << Step([](Board& b) {
            b.setField(1, "cellColor", numberText(16711935));
            redrawAll(b.app);
        });
        QTest::newRow("renamed to the name of a cell further on") << Step([](Board& b) {
            b.setField(0, "methodName", "x()");
            redrawAll(b.app);
            b.setField(0, "methodName", "public void testMetode()");
            redrawAll(b.app);
        });
        QTest::newRow("name edited") << Step([](Board& b) {
            b.setField(2, "methodName", "skrivUtAlleLinjene(int antall)");
            redrawAll(b.app);
        });
        QTest::newRow("summary edited") << Step([](Board& b) {
            b.setField(0, "shortDescription", "Kortere.");
            redrawAll(b.app);
        });
        QTest::newRow("moved") << Step([](Board& b) {
            b.setField(3, "positionX", "75.5");
            redrawAll(b.app);
        });
        QTest::newRow("a later cell of a linked name added, then deleted") << Step([](Board& b) {
            // The link to "les()" goes to the new cell, then back to the one before it.
            b.add(200, 150, "les()", "Tar over koblingen.", 255, 3);
            redrawAll(b.app);
            b.pressOn(b.app.store.itemList.count() - 1);
            b.toolkit.answers.push_back(Answer::Yes);
            canvas_KeyDown(b.app, kDelete, 0);
        });
        QTest::newRow("deleted") << Step([](Board& b) {
            b.pressOn(1);
            b.toolkit.answers.push_back(Answer::Yes);
            canvas_KeyDown(b.app, kDelete, 0);
        });
        QTest::newRow("zoom step") << Step([](Board& b) { zoomIn(b.app); });
        QTest::newRow("zoomed back and a cell dropped") << Step([](Board& b) {
            zoomOut(b.app);
            b.dropBy(0, 12, 8);
        });
        QTest::newRow("font changed") << Step([](Board& b) {
            b.app.canvas.setFontName("DejaVu Serif");
            redrawAll(b.app);
        });
        QTest::newRow("presses after all that") << Step([](Board& b) {
            for (int i : {0, 2, 3, 0})
                b.pressOn(i);
        });
        QTest::newRow("the last cell deleted, then the first") << Step([](Board& b) {
            for (int i : {b.app.store.itemList.count() - 1, 0}) {
                b.pressOn(i);
                b.toolkit.answers.push_back(Answer::Yes);
                canvas_KeyDown(b.app, kDelete, 0);
            }
        });
    }
    void keptLayoutsAndCoveredLayersDrawWhatPlainDrawingDoes() {
        static Board kept(false);
        static Board plain(true);
        QFETCH(Step, step);
        step(kept);
        step(plain);
        QCOMPARE(kept.app.store.sizeList.lines(), plain.app.store.sizeList.lines());
        QCOMPARE(kept.app.store.linkSizeList.lines(), plain.app.store.linkSizeList.lines());
        compareOps(kept.app.canvas, plain.app.canvas);
        QVERIFY(kept.render() == plain.render());
    }

    // Layouts measured ahead on other threads are those drawing measures itself, whatever the
    // number of threads; the texts repeat, and some are longer than a cell is wide.
    void layoutsMeasuredOnThreadsDrawWhatPlainDrawingDoes_data() {
        QTest::addColumn<unsigned>("threads");
        QTest::newRow("one") << 1u;
        QTest::newRow("four") << 4u;
        QTest::newRow("more threads than texts") << 200u;
    }
    void layoutsMeasuredOnThreadsDrawWhatPlainDrawingDoes() {
        QFETCH(unsigned, threads);
        Board kept(false);
        Board plain(true);
        for (Board* b : {&kept, &plain}) {
            for (int k = 0; k < 60; ++k)
                b->add(30 * (k % 10), 200 + 40 * (k / 10), "metode" + std::to_string(k % 25) + "()",
                       std::string(k % 7, 'x') + " Gjør det, så det andre. Til slutt: svar.", 65535,
                       k % 8);
            b->app.canvas.setFontName("DejaVu Serif");
        }
        setRedrawOptions(kept.app, {.threads = threads, .threadsFromCells = 1});
        measureCellLayouts(kept.app);
        // Every distinct pair of texts was measured ahead, and drawing finds them all.
        QCOMPARE(keptLayoutCount(kept.app), size_t{65});
        redrawAll(kept.app);
        QCOMPARE(keptLayoutCount(kept.app), size_t{65});
        redrawAll(plain.app);
        QCOMPARE(kept.app.store.sizeList.lines(), plain.app.store.sizeList.lines());
        compareOps(kept.app.canvas, plain.app.canvas);
        QVERIFY(kept.render() == plain.render());
    }

    // A board drawn afresh is drawn ahead on threads, chunk by chunk, and put in in order: the
    // boxes, the operations, the pixels and the layouts kept are those of drawing it here,
    // whatever the number of threads. Among the cells are some without a name (first of all),
    // names used twice, a selected cell and a selected link, and links to a name no cell has.
    void boardsDrawnAheadDrawWhatPlainDrawingDoes_data() {
        QTest::addColumn<unsigned>("threads");
        QTest::addColumn<bool>("keepLayouts");
        QTest::addColumn<bool>("spread");
        QTest::newRow("two threads") << 2u << true << false;
        QTest::newRow("four threads, layouts not kept") << 4u << false << false;
        QTest::newRow("more threads than chunks") << 200u << true << false;
        // Spread as the big plans are, the board spans many chunks and buckets of the index.
        QTest::newRow("a big plan's spread, three threads") << 3u << true << true;
        QTest::newRow("a big plan's spread, two threads, layouts not kept") << 2u << false << true;
    }
    void boardsDrawnAheadDrawWhatPlainDrawingDoes() {
        QFETCH(unsigned, threads);
        QFETCH(bool, keepLayouts);
        QFETCH(bool, spread);
        Board ahead(false);
        Board plain(true);
        for (Board* b : {&ahead, &plain}) {
            if (spread) {
                std::mt19937 random(25);
                test::addSpreadPlan(b->app, 2500, random);
                b->app.state.selectedCell = 300;
                b->app.state.selectedLink = 700;
                continue;
            }
            for (int k = 0; k < 700; ++k) {
                const std::string name = k % 97 == 0 ? "" : "m" + std::to_string(k % 650) + "()";
                b->add(20 + 37 * (k % 20), 200 + 23 * (k / 20), name,
                       std::string(k % 5, 'y') + " Les alle linjene, sjekk summen.",
                       65535 * (k % 3), k % 8);
            }
            for (int k = 0; k < 1300; ++k)
                b->link("m" + std::to_string(k % 700) + "()",
                        "m" + std::to_string(k * 7 % 660) + "()");
            b->app.state.selectedCell = 300;
            b->app.state.selectedLink = 700;
        }
        setRedrawOptions(ahead.app,
                         {.keepLayouts = keepLayouts, .threads = threads, .threadsFromCells = 1});
        const auto compareBoards = [&] {
            QCOMPARE(ahead.app.store.sizeList.lines(), plain.app.store.sizeList.lines());
            QCOMPARE(ahead.app.store.linkList.lines(), plain.app.store.linkList.lines());
            QCOMPARE(ahead.app.store.linkSizeList.lines(), plain.app.store.linkSizeList.lines());
            compareOps(ahead.app.canvas, plain.app.canvas);
            if (spread)
                QVERIFY(test::renderAreas(ahead.app.canvas, kPixelsPerMm) ==
                        test::renderAreas(plain.app.canvas, kPixelsPerMm));
            else
                QVERIFY(ahead.render() == plain.render());
        };
        // Zooming draws everything afresh; coming back reuses nothing either.
        for (auto step : {zoomIn, zoomOut}) {
            step(ahead.app);
            step(plain.app);
            compareBoards();
            if (QTest::currentTestFailed())
                return;
        }
        // What hit testing reads is what the box records say.
        const std::string& box = ahead.app.store.sizeList.line(450);
        const float x = numberFloat(getTagValue(box, "X1")) + 2;
        const float y = numberFloat(getTagValue(box, "Y1")) + 2;
        QCOMPARE(cellAt(ahead.app, x, y), cellAt(plain.app, x, y));
        QVERIFY(cellAt(ahead.app, x, y) >= 0);
        // The layouts measured ahead are kept: a redraw in another place measures none again.
        if (keepLayouts) {
            const size_t kept = keptLayoutCount(ahead.app);
            QVERIFY(kept > 600);
            redrawAll(ahead.app);
            QCOMPARE(keptLayoutCount(ahead.app), kept);
        }
        // And an edit after it redraws as plain drawing does.
        ahead.pressOn(5);
        plain.pressOn(5);
        compareBoards();
    }

    void solidCellsDrawnAgainCoverTheirEarlierDrawing() {
        Board b(false);
        // doubleDraw paints every cell twice: the first drawing of a solid cell is hidden.
        const auto& ops = b.app.canvas.displayList();
        const auto covered =
            std::count_if(ops.begin(), ops.end(), [](const DrawOp& op) { return op.covered; });
        QVERIFY(covered > 0);
        // A redraw that moves the drawings back in covers what the fresh one covered.
        std::vector<bool> fresh;
        for (const DrawOp& op : ops)
            fresh.push_back(op.covered);
        for (int k = 0; k < 2; ++k) {
            redrawAll(b.app);
            std::vector<bool> again;
            for (const DrawOp& op : b.app.canvas.displayList())
                again.push_back(op.covered);
            QCOMPARE(again, fresh);
        }
        // Pressing again and again leaves no more to paint than one press.
        b.pressOn(0);
        std::vector<std::uint32_t> once, many;
        const BoardRect area{0, 0, 400, 300};
        b.app.canvas.picture().opsMeeting(area, 1, once);
        for (int k = 0; k < 50; ++k)
            b.pressOn(0);
        b.app.canvas.picture().opsMeeting(area, 1, many);
        QCOMPARE(many.size(), once.size());
    }

    // Small exposed areas are answered from the buckets; an area larger than the board looks
    // at every operation. Tiles painted one by one make the whole picture.
    void exposedAreasPaintWhatTheWholePictureHolds() {
        Board b(false);
        b.add(900, 700, "langtUnna()", "Utvider brettet.", 255, 5);
        b.link("langtUnna()", "les()");
        redrawAll(b.app);
        const QImage whole = b.render();
        QImage tiled(whole.size(), whole.format());
        tiled.fill(toQColor(b.app.canvas.backgroundColor()));
        QPainter painter(&tiled);
        for (int x = 0; x < whole.width(); x += 97)
            for (int y = 0; y < whole.height(); y += 61) {
                const QRectF tile(x, y, 97, 61);
                painter.setClipRect(tile);
                paintSurface(painter, b.app.canvas, kPixelsPerMm, tile);
            }
        painter.end();
        QVERIFY(tiled == whole);
    }
};

VIRLO_TEST(CachedDrawingTest)
#include "cached_drawing_test.moc"
