#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <random>
#include <sstream>

#include "app/app.h"
#include "board/cell.h"
#include "board/gestures.h"
#include "board/keys.h"
#include "board/methodeditor.h"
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

// Boards of at least this many cells are drawn ahead on threads when nothing can be reused;
// every plan here has more, so the first redraw and every zoom step draw ahead.
constexpr int kDrawnAheadFrom = 30;
// Pixels are compared at one pixel per window unit: small enough to be quick on every step,
// large enough that every outline, hatch and glyph shows.
constexpr double kPixelsPerMm = 1;

// Everything that lets a redraw do less than draw it all: kept layouts, drawings reused from
// the last redraw, drawing ahead on threads, and covered layers.
void drawEverythingAfresh(App& app) {
    setRedrawOptions(app, {.reuseDrawings = false, .keepLayouts = false, .coverLayers = false});
}

// The program as it draws, drawing a board drawn afresh ahead on threads, or drawing
// everything afresh every time.
struct Program {
    explicit Program(bool plain) {
        startUp(app, {dir.path().toStdString() + "/virlo", ""});
        plain ? drawEverythingAfresh(app)
              : setRedrawOptions(app, {.threads = 3, .threadsFromCells = kDrawnAheadFrom});
    }
    QTemporaryDir dir;
    test::ScriptedToolkit toolkit;
    QtTextMetrics metrics;
    App app{toolkit, metrics};
};

int pick(std::mt19937& random, int count) {
    return static_cast<int>(random() % static_cast<unsigned>(count));
}

std::string randomWords(std::mt19937& random, int words) {
    static const char* const pieces[] = {"les ", "alle", "linjer.", "sum,", "Å",
                                         "ære ", "x",    "en",      "lang", "ordlengdeutenbrudd"};
    std::string text;
    for (int k = pick(random, words + 1); k > 0; --k)
        text += pieces[pick(random, 10)];
    return text;
}

std::string nameOf(const App& app, int i) {
    return getTagValue(app.store.itemList.line(i), "methodName");
}

// How many of a plan's cells have a name. Cells without one draw nothing, and a redraw of a
// board that has only those leaves the surface's pen and fill as it found them.
enum class Names { All, MostOfThem, AFew, None };

// Cells in all colours and fills, overlapping, some names twice, some summaries wider than
// their cells; links between them, to themselves and to names no cell has.
void addPlan(App& app, std::mt19937& random, Names names) {
    const int cells = kDrawnAheadFrom + pick(random, 60);
    for (int i = 0; i < cells; ++i) {
        const bool named = names == Names::All          ? true
                           : names == Names::MostOfThem ? pick(random, 10) > 0
                           : names == Names::AFew       ? i % 50 == 7
                                                        : false;
        std::string name = named ? "m" + std::to_string(pick(random, cells)) + "()" : "";
        app.store.addMethod(
            makeItemRecord({numberText(10 + pick(random, 320)), numberText(10 + pick(random, 220)),
                            name, randomWords(random, 8),
                            numberText(random() % 2 ? pick(random, 1 << 24) : 255),
                            numberText(pick(random, 8))}),
            "");
    }
    const int links = pick(random, 2 * cells);
    for (int j = 0; j < links; ++j) {
        const std::string source = nameOf(app, pick(random, cells));
        const std::string target = j % 37 == 0 ? "ingen()" : nameOf(app, pick(random, cells));
        app.store.addLoadedLink(makeLinkRecord(source, target));
    }
    app.state.doubleDraw = random() % 3 != 0;
}

struct Point {
    float x, y;
};

Point middleOf(const std::string& box) {
    return {(numberFloat(getTagValue(box, "X1")) + numberFloat(getTagValue(box, "X2"))) / 2,
            (numberFloat(getTagValue(box, "Y1")) + numberFloat(getTagValue(box, "Y2"))) / 2};
}

void click(App& app, Point p, int shift = 0) {
    canvas_MouseDown(app, kLeft, shift, p.x, p.y);
    canvas_MouseUp(app, kLeft, shift, p.x, p.y);
}

// One edit, made the same way on both programs.
struct Edit {
    std::string name;
    std::function<void(Program&)> apply;
};

// An edit chosen at random from what the board (one of the two, which stand the same) shows;
// "anywhere" lies within extent.
Edit randomEdit(std::mt19937& random, const App& app, Point extent = {360, 260}) {
    const int cells = app.store.itemList.count();
    const Point cell =
        cells > 0 ? middleOf(app.store.sizeList.line(pick(random, cells))) : Point{5, 5};
    const Point other =
        cells > 0 ? middleOf(app.store.sizeList.line(pick(random, cells))) : Point{5, 5};
    const int links = app.store.linkSizeList.count();
    const Point link =
        links > 0 ? middleOf(app.store.linkSizeList.line(pick(random, links))) : Point{5, 5};
    const Point anywhere{static_cast<float>(pick(random, static_cast<int>(extent.x))),
                         static_cast<float>(pick(random, static_cast<int>(extent.y)))};
    const int digit = pick(random, 9);
    const int cellIndex = cells > 0 ? pick(random, cells) : -1;
    const int linkIndex =
        app.store.linkList.count() > 0 ? pick(random, app.store.linkList.count()) : -1;
    switch (pick(random, 15)) {
    case 0:
        return {"press anywhere", [=](Program& p) { click(p.app, anywhere); }};
    case 1:
        return {"press on a cell", [=](Program& p) { click(p.app, cell); }};
    case 2:
        return {"press on a link", [=](Program& p) { click(p.app, link); }};
    // A selection made without drawing: the next redraw shows it.
    case 3:
        return {"select a cell", [=](Program& p) {
                    p.app.state.selectedCell = cellIndex;
                    p.app.state.selectedLink = -1;
                }};
    case 4:
        return {"select a link", [=](Program& p) {
                    p.app.state.selectedCell = -1;
                    p.app.state.selectedLink = linkIndex;
                }};
    case 5:
        return {"deselect", [](Program& p) {
                    p.app.state.selectedCell = -1;
                    p.app.state.selectedLink = -1;
                }};
    case 6:
        return {"drag and drop", [=](Program& p) {
                    canvas_MouseDown(p.app, kLeft, 0, cell.x, cell.y);
                    canvas_MouseMove(p.app, kLeft, 0, (cell.x + anywhere.x) / 2,
                                     (cell.y + anywhere.y) / 2);
                    canvas_MouseMove(p.app, kLeft, 0, anywhere.x, anywhere.y);
                    canvas_MouseUp(p.app, kLeft, 0, anywhere.x, anywhere.y);
                }};
    case 7:
        return {"colour", [=](Program& p) { canvas_KeyDown(p.app, kDigit1 + digit, 0); }};
    case 8:
        return {"fill", [=](Program& p) { canvas_KeyDown(p.app, kDigit1 + digit % 7, kCtrl); }};
    case 9:
        return {"delete", [](Program& p) {
                    p.toolkit.answers.push_back(Answer::Yes);
                    canvas_KeyDown(p.app, kDelete, 0);
                    p.toolkit.answers.clear();
                }};
    case 10: {
        // The selected cell edited, or a new method where the pointer is; the name is at
        // times one another cell has.
        const bool rename = random() % 2;
        const std::string name = cells > 0 && random() % 3 == 0
                                     ? nameOf(app, pick(random, cells))
                                     : "e" + std::to_string(pick(random, 1000)) + "()";
        const std::string summary = randomWords(random, 6);
        return {"edit", [=](Program& p) {
                    canvas_MouseMove(p.app, 0, 0, anywhere.x, anywhere.y);
                    const int edited = editedCell(p.app);
                    MethodTexts texts = methodTextsOf(p.app, edited);
                    if (edited < 0 || rename)
                        texts.name = name;
                    texts.summary = summary;
                    methodEditorClosed(p.app, !acceptMethod(p.app, edited, texts));
                }};
    }
    case 11:
        return {"link", [=](Program& p) {
                    click(p.app, cell);
                    click(p.app, other, kShift);
                }};
    case 12:
        return {"zoom", [=](Program& p) {
                    digit % 2 ? zomminmenu_Click(p.app) : zoomoutmenu_Click(p.app);
                }};
    default:
        return {"repaint", [](Program& p) { canvas_KeyDown(p.app, kF5, 0); }};
    }
}

// Whatever drew on the board last left one of the pen, the fill, the font and the current
// position its own way: a redraw must leave the surface as drawing everything afresh does.
Edit leftByAnotherDrawing(std::mt19937& random) {
    const int aspect = pick(random, 8);
    const int number = pick(random, 1 << 24);
    return {"another drawing's pen, fill or font", [=](Program& p) {
                Surface& s = p.app.canvas;
                switch (aspect) {
                case 0:
                    return s.setPenWidth(1 + number % 3);
                case 1:
                    return s.setPenStyle(number % 2 ? PenStyle::Dashed : PenStyle::Solid);
                case 2:
                    return s.setPenColor(number);
                case 3:
                    return s.setFillPattern(number % 8);
                case 4:
                    return s.setFillColor(number);
                case 5:
                    return s.setBold(number % 2);
                case 6:
                    return s.setFontSize(static_cast<float>(4 + number % 20));
                default:
                    return s.setCurrentPosition(static_cast<float>(number % 300), 40);
                }
            }};
}

std::string described(const DrawOp& op) {
    std::ostringstream out;
    out.precision(9);
    out << int(op.kind) << " (" << op.x1 << ", " << op.y1 << ", " << op.x2 << ", " << op.y2
        << ") bounds (" << op.bounds.left << ", " << op.bounds.top << ", " << op.bounds.right
        << ", " << op.bounds.bottom << ") pen " << op.pen.width << '/' << int(op.pen.style) << '/'
        << op.pen.color << " fill " << op.fill.pattern << '/' << op.fill.color << " font "
        << op.font.name << '/' << op.font.bold << '/' << op.font.size << " \"" << op.text << '"';
    return out.str();
}

bool same(const DrawOp& a, const DrawOp& b) {
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.bounds.left == b.bounds.left && a.bounds.top == b.bounds.top &&
           a.bounds.right == b.bounds.right && a.bounds.bottom == b.bounds.bottom &&
           a.pen == b.pen && a.fill == b.fill && a.font.name == b.font.name &&
           a.font.bold == b.font.bold && a.font.size == b.font.size && a.text == b.text;
}

std::string describedState(const Surface& s) {
    std::ostringstream out;
    out.precision(9);
    out << "pen " << s.penWidth() << '/' << int(s.penStyle()) << '/' << s.penColor() << " fill "
        << s.fillPattern() << '/' << s.fillColor() << " font " << s.fontName() << '/' << s.bold()
        << '/' << s.fontSize() << " at (" << s.currentX() << ", " << s.currentY() << ')';
    return out.str();
}

// What differs between the two boards, or nothing: the records, the selection, every operation
// in order, the state the surface is left in, and the pixels: of the whole board, or of a few
// window-sized areas of a spread one.
std::string difference(const App& kept, const App& plain, bool spread = false) {
    const Store& a = kept.store;
    const Store& b = plain.store;
    if (a.itemList.lines() != b.itemList.lines())
        return "itemList";
    if (a.sizeList.lines() != b.sizeList.lines())
        return "sizeList";
    if (a.linkList.lines() != b.linkList.lines())
        return "linkList";
    if (a.linkSizeList.lines() != b.linkSizeList.lines())
        return "linkSizeList";
    if (kept.state.selectedCell != plain.state.selectedCell ||
        kept.state.selectedLink != plain.state.selectedLink)
        return "the selection";
    const Surface& s = kept.canvas;
    const Surface& t = plain.canvas;
    if (s.picture().opCount() != t.picture().opCount())
        return "operations: " + std::to_string(s.picture().opCount()) + " against " +
               std::to_string(t.picture().opCount());
    for (size_t k = 0; k < s.picture().opCount(); ++k)
        if (!same(s.picture().opAt(k), t.picture().opAt(k)))
            return "operation " + std::to_string(k) + ": " + described(s.picture().opAt(k)) +
                   " against " + described(t.picture().opAt(k));
    if (describedState(s) != describedState(t))
        return "the surface left in " + describedState(s) + " against " + describedState(t);
    if (spread ? test::renderAreas(s, kPixelsPerMm) != test::renderAreas(t, kPixelsPerMm)
               : renderSurface(s, kPixelsPerMm) != renderSurface(t, kPixelsPerMm))
        return "pixels";
    return {};
}

} // namespace

class CachedPropertyTest : public QObject {
    Q_OBJECT

private slots:
    // Random edits on a random plan, on the program as it draws and on one that draws
    // everything afresh every time: after every edit both boards hold the same records, the
    // same operations and the same pixels, and leave the surface in the same state.
    void cachedDrawingDrawsWhatPlainDrawingDoes_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("names");
        QTest::addColumn<bool>("spread");
        const std::pair<const char*, Names> plans[] = {{"all named", Names::All},
                                                       {"most named", Names::MostOfThem},
                                                       {"a few named", Names::AFew},
                                                       {"none named", Names::None}};
        for (unsigned seed = 1; seed <= 4; ++seed)
            for (const auto& [plan, names] : plans)
                QTest::newRow((std::string(plan) + ", seed " + std::to_string(seed)).c_str())
                    << seed << static_cast<int>(names) << false;
        // A thousand cells spread as the big plans are: several chunks drawn ahead, several
        // buckets of the index, links across the board.
        QTest::newRow("a big plan's spread, seed 1") << 1u << static_cast<int>(Names::All) << true;
    }
    void cachedDrawingDrawsWhatPlainDrawingDoes() {
        QFETCH(unsigned, seed);
        QFETCH(int, names);
        QFETCH(bool, spread);
        constexpr int kSpreadCells = 1000;
        const test::SpreadExtent extent = test::spreadExtent(kSpreadCells);
        Program kept(false);
        Program plain(true);
        for (Program* p : {&kept, &plain}) {
            std::mt19937 random(seed);
            if (spread) {
                test::addSpreadPlan(p->app, kSpreadCells, random);
                p->app.state.doubleDraw = true;
            } else {
                addPlan(p->app, random, static_cast<Names>(names));
            }
            redrawAll(p->app);
        }
        QVERIFY2(difference(kept.app, plain.app, spread).empty(),
                 ("first drawn: " + difference(kept.app, plain.app, spread)).c_str());
        std::mt19937 random(seed);
        for (int step = 0; step < 40; ++step) {
            // Half the edits find the surface as another drawing left it.
            Edit edit = spread ? randomEdit(random, kept.app, {extent.width, extent.height})
                               : randomEdit(random, kept.app);
            if (random() % 2) {
                const Edit before = leftByAnotherDrawing(random);
                edit = {before.name + ", then " + edit.name, [before, edit](Program& p) {
                            before.apply(p);
                            edit.apply(p);
                        }};
            }
            edit.apply(kept);
            edit.apply(plain);
            const std::string differs = difference(kept.app, plain.app, spread);
            QVERIFY2(differs.empty(),
                     ("step " + std::to_string(step) + ", " + edit.name + ": " + differs).c_str());
        }
    }
};

VIRLO_TEST(CachedPropertyTest)
#include "cached_property_test.moc"
