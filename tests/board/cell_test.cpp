/*
 * Checks how a board cell's text is split into tokens, wrapped and measured, and how the cell is
 * then drawn, against numbers worked out by hand. The lower tests call the token and wrapping
 * functions directly; the others add a record to the store, call drawCell with its index, and read
 * back the box written to sizeList, the operations on the canvas and the state the surface is left
 * in. Fonts, metrics, canvas size and selection have to be set before drawCell, which measures and
 * draws with what it finds. No program is shared between tests or data rows, so one row's drawing
 * cannot reach the next.
 */
#include <QTest>

#include "board/cell.h"
#include "board/textwrap.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// A started program whose two fonts are 2 points at zoom 2: with the fixed metrics every
// character is then 1 board unit wide and a line 1 unit high.
struct UnitFonts {
    // Font sizes are set after start(), so these values are the ones in force when a test draws.
    // Both fonts are alike, which lets expected widths and heights be counted in characters and
    // lines; a test that needs to tell the fonts apart changes one of them.
    UnitFonts() {
        t.start();
        t.app->state.nameFontSize = 1;
        t.app->state.infoFontSize = 1;
    }
    App& app() { return *t.app; }
    // Positions are passed as text, since the record stores text: a positive number has a leading
    // space, and a test can hand in a malformed one. The returned index is that of the last item,
    // which relies on addMethod appending, and it serves for both itemList and sizeList.
    int addCell(const std::string& x, const std::string& y, const std::string& name,
                const std::string& description = "", std::int32_t color = kWhite, int fill = 0) {
        Store& s = t.app->store;
        s.addMethod(makeItemRecord({x, y, name, description, numberText(color), numberText(fill)}),
                    "");
        return s.itemList.count() - 1;
    }
    // Reads one edge of the box that drawCell stored, in board units, so it is of use after the
    // cell has been drawn. The result is a float because QCOMPARE needs both sides of one type,
    // and it compares floats with a small tolerance; exact digits are checked on the record's text
    // instead.
    float box(int i, const char* tag) {
        return static_cast<float>(numberValue(getTagValue(t.app->store.sizeList.line(i), tag)));
    }
    // Keeps the order of drawing, so index 0 is the first operation of that kind since the canvas
    // was last cleared. The pointers lead into the canvas's own list: fetch them again after
    // drawing more or clearing.
    std::vector<const DrawOp*> ops(DrawKind kind) {
        std::vector<const DrawOp*> found;
        for (const DrawOp& op : t.app->canvas.displayList())
            if (op.kind == kind)
                found.push_back(&op);
        return found;
    }
    // Owns the program, the canvas and the fixed metrics; tests reach through it to change what
    // the helpers above do not cover.
    test::TestApp t;
};

} // namespace

class CellTest : public QObject {
    Q_OBJECT
private slots:
    // A token ends just after a space, comma or period and keeps that character, so joining the
    // tokens gives the text back. A text that ends with a break therefore has an empty last token:
    // "abc." counts two, and " ,." counts four. Empty text counts one, not zero.
    void tokens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("words") << "public void testMetode()"
                               << QStringList{"public ", "void ", "testMetode()"};
        QTest::newRow("period, comma, space") << "a.b, c" << QStringList{"a.", "b,", " ", "c"};
        QTest::newRow("empty text") << "" << QStringList{""};
        QTest::newRow("ends with a break") << "abc." << QStringList{"abc.", ""};
        QTest::newRow("no break") << "abc" << QStringList{"abc"};
        QTest::newRow("only breaks") << " ,." << QStringList{" ", ",", ".", ""};
    }
    void tokens() {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        const std::string s = text.toStdString();
        QCOMPARE(countTokens(s), tokens.size());
        // Tokens are numbered from 1, while the expected list starts at 0.
        for (int n = 1; n <= tokens.size(); ++n)
            QCOMPARE(QString::fromStdString(tokenAt(s, n)), tokens[n - 1]);
        // A number past the end gives the last token rather than an empty one or a failure; for
        // "abc." that last token is itself empty.
        QCOMPARE(QString::fromStdString(tokenAt(s, tokens.size() + 3)), tokens.last());
    }

    // Lines as printed; an empty line prints nothing but still takes its height.
    void wrapping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("breaks after the space")
            << "public void testMetode()" << 12.f << QStringList{"public void ", "testMetode()"};
        // "public " and "void " take 7 + 5 = 12 units with their spaces, so 12 holds both and 11.9
        // does not. "testMetode()" is 12 wide and also exceeds 11.9, yet gets no empty line before
        // it because the break after "void " has already been made.
        QTest::newRow("space counts in the width")
            << "public void testMetode()" << 11.9f
            << QStringList{"public ", "void ", "testMetode()"};
        QTest::newRow("all on one line")
            << "public void testMetode()" << 24.f << QStringList{"public void testMetode()"};
        QTest::newRow("equal width fits") << "abc def" << 7.f << QStringList{"abc def"};
        QTest::newRow("just too wide") << "abc def" << 6.5f << QStringList{"abc ", "def"};
        // The break is made before a token that does not fit, even when the line so far is empty.
        // "Overlongword " is 13 wide against 5, so an empty first line is ended and the word is
        // then set whole on the second.
        QTest::newRow("first word too wide starts empty")
            << "Overlongword short" << 5.f << QStringList{"", "Overlongword ", "short"};
        QTest::newRow("one token is never broken")
            << "abcdefghij" << 3.f << QStringList{"", "abcdefghij"};
        QTest::newRow("only one space is dropped") << "a,  b" << 2.f << QStringList{"a,", " b"};
        QTest::newRow("empty text is one line") << "" << 10.f << QStringList{""};
    }
    void wrapping() {
        QFETCH(QString, text);
        QFETCH(float, width);
        QFETCH(QStringList, lines);
        test::TestApp t;
        Surface& canvas = t.app->canvas;
        canvas.setFontSize(1); // 1 mm a character and a line, 1 mm a board unit
        const std::string s = text.toStdString();

        // The x of the current position is the left edge of the text, but its y of 99 must have no
        // effect: the top is the argument 10.
        canvas.setCurrentPosition(5, 99);
        // With false as the last argument the text is measured without drawing. The result is the
        // y below the last line, so three lines from 10 give 13, and the current position moves
        // down there with x unchanged.
        const float measured = drawWrappedText(*t.app, s, width, 10, false);
        QVERIFY(canvas.displayList().empty());
        QCOMPARE(measured, 10.f + lines.size());
        QCOMPARE(canvas.currentX(), 5.f);
        QCOMPARE(canvas.currentY(), measured);

        // Drawing has to return the same y as measuring, or a box sized from the measurement would
        // not fit its text. The top is given again, so the position left by the first call does
        // not matter.
        QCOMPARE(drawWrappedText(*t.app, s, width, 10, true), measured);
        QCOMPARE(canvas.currentX(), 5.f);
        size_t next = 0;
        const auto& ops = canvas.displayList();
        // Empty lines have no operation to match, but n still counts them, so the line after one
        // is expected a unit lower. The last check then catches operations beyond the expected
        // ones.
        for (int n = 0; n < lines.size(); ++n) {
            if (lines[n].isEmpty())
                continue;
            QVERIFY(next < ops.size());
            QCOMPARE(QString::fromStdString(ops[next].text), lines[n]);
            QCOMPARE(ops[next].x1, 5.f);
            QCOMPARE(ops[next].y1, 10.f + n);
            ++next;
        }
        QCOMPARE(ops.size(), next);
    }

    void widthRule_data() {
        // The width is the name's own, held between 25 and 50 units: 12 characters give 25, 40
        // give 40 and 80 give 50. Nine times "word " is 45 units, so "words" reaches exactly 50
        // and stays on the line, while "wordss" makes 51 and wraps.
        QTest::addColumn<QString>("name");
        QTest::addColumn<float>("width");
        QTest::addColumn<int>("nameLines");
        QTest::newRow("narrow name gets the minimum") << QString(12, 'n') << 25.f << 1;
        QTest::newRow("name between the limits") << QString(40, 'n') << 40.f << 1;
        QTest::newRow("wide name wraps at the maximum")
            << QString("word ").repeated(16) << 50.f << 2;
        QTest::newRow("exactly the maximum stays on one line")
            << QString("word ").repeated(9) + "words" << 50.f << 1;
        QTest::newRow("one unit more wraps")
            << QString("word ").repeated(9) + "wordss" << 50.f << 2;
    }
    void widthRule() {
        QFETCH(QString, name);
        QFETCH(float, width);
        QFETCH(int, nameLines);
        UnitFonts f;
        const int i = f.addCell(" 100", " 50", name.toStdString(), "info");
        drawCell(f.app(), i);
        // The box stands one unit outside the text: from x - 1 to x + width + 1.
        QCOMPARE(f.box(i, "X1"), 99.f);
        QCOMPARE(f.box(i, "X2"), 100 + width + 1);
        // Name lines, then one description line, then the margin.
        QCOMPARE(f.box(i, "Y2"), 50.f + nameLines + 1 + 1);
        // Name lines are told from description lines by their bold font.
        int namePrints = 0;
        for (const DrawOp* op : f.ops(DrawKind::Text))
            namePrints += op->font.bold ? 1 : 0;
        QCOMPARE(namePrints, nameLines);
    }

    void boxRecordIsWrittenExactly() {
        UnitFonts f;
        f.t.metrics.lineHeight = 4.5; // 9 mm at 2 points: 4.5 units a line
        // The 50-character name sets the width to 50, so the right edge is 120 + 50 + 1 = 171. The
        // description's tokens are 31 and 30 wide, 61 together, and so take two lines.
        const int i = f.addCell(" 120", " 80", std::string(50, 'n'),
                                std::string(30, 'a') + " " + std::string(30, 'b'));
        drawCell(f.app(), i);
        // One name line and two description lines: the text ends at 80 + 3 × 4.5 = 93.5.
        QCOMPARE(f.t.app->store.sizeList.line(i),
                 std::string("<X1> 119</X1><Y1> 79</Y1><X2> 171</X2><Y2> 94.5</Y2>"));
        const DrawOp* outline = f.ops(DrawKind::Rectangle).at(0);
        QCOMPARE(outline->x1, 119.f);
        QCOMPARE(outline->y1, 79.f);
        QCOMPARE(outline->x2, 171.f);
        QCOMPARE(outline->y2, 94.5f);
    }

    void rightEdgeKeepsTheWidthsFullPrecision() {
        UnitFonts f;
        f.t.metrics.boldCharWidth = 1.01; // a name of 30 characters is 30.3 units wide
        const int i = f.addCell(" 120", " 80", std::string(30, 'n'));
        drawCell(f.app(), i);
        // 121 plus the 32-bit width 30.3 (30.2999992...), written with 15 digits.
        QCOMPARE(getTagValue(f.t.app->store.sizeList.line(i), "X2"),
                 std::string(" 151.299999237061"));
    }

    void positionsRoundHalfToEven_data() {
        // A half goes to the even neighbour, so 10.5 goes down and 11.5 goes up; plain rounding up
        // would give 11 for the first. Text that is not a number counts as 0.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<float>("drawnAt");
        QTest::newRow("10.5") << " 10.5" << 10.f;
        QTest::newRow("11.5") << " 11.5" << 12.f;
        QTest::newRow("11.4") << " 11.4" << 11.f;
        QTest::newRow("-0.5") << "-.5" << 0.f;
        QTest::newRow("not a number") << "abc" << 0.f;
    }
    void positionsRoundHalfToEven() {
        QFETCH(QString, stored);
        QFETCH(float, drawnAt);
        UnitFonts f;
        const int i = f.addCell(stored.toStdString(), stored.toStdString(), "name");
        // Rounding applies to the drawing alone: the stored position must come through unchanged,
        // or redrawing would shift the cell's data.
        const std::string record = f.t.app->store.itemList.line(i);
        drawCell(f.app(), i);
        QCOMPARE(f.box(i, "X1"), drawnAt - 1);
        QCOMPARE(f.box(i, "Y1"), drawnAt - 1);
        QCOMPARE(f.ops(DrawKind::Text).at(0)->x1, drawnAt);
        QCOMPARE(f.t.app->store.itemList.line(i), record);
    }

    void growth_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        // The board is 500 × 170 window units at zoom 2: 250 × 85 board units.
        QTest::newRow("beyond the right edge") << "a"
                                               << " 400"
                                               << " 10" << 900.f << 170.f;
        QTest::newRow("wholly inside") << "a"
                                       << " 200"
                                       << " 10" << 500.f << 170.f;
        // A box that reaches past an edge grows the board beyond the box: its right edge is
        // at 240 + 25 + 1, its bottom at 84 + 2 lines + 1.
        QTest::newRow("box past the right edge") << "a"
                                                 << " 240"
                                                 << " 10" << 632.f << 170.f;
        // The box edges at 266 and 87 units are 532 and 174 in the window, which with the extra
        // 100 and 50 give the 632 and 224 expected of these two rows.
        QTest::newRow("box past the bottom") << "a"
                                             << " 10"
                                             << " 84" << 500.f << 224.f;
        // A position exactly on the edge is not beyond it, so growth comes from the box: (250 +
        // 26) × 2 + 100 = 652 and (85 + 3) × 2 + 50 = 226.
        QTest::newRow("corner on the edge") << "a"
                                            << " 250"
                                            << " 85" << 652.f << 226.f;
        QTest::newRow("beyond the bottom") << "a"
                                           << " 10"
                                           << " 100" << 500.f << 250.f;
        QTest::newRow("both") << "a"
                              << " 300"
                              << " 90" << 700.f << 230.f;
        // Growth by position happens even though a nameless cell gets no box and draws nothing.
        QTest::newRow("empty name still grows") << ""
                                                << " 400"
                                                << " 100" << 900.f << 250.f;
    }
    void growth() {
        QFETCH(QString, name);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(float, width);
        QFETCH(float, height);
        UnitFonts f;
        f.t.app->canvas.setWidth(500);
        const int i = f.addCell(x.toStdString(), y.toStdString(), name.toStdString());
        drawCell(f.app(), i);
        QCOMPARE(f.t.app->canvas.width(), width);
        QCOMPARE(f.t.app->canvas.height(), height);
        // Growing must leave the zoom alone: still 2 window units to a board unit.
        QCOMPARE(f.t.app->canvas.unitLength(), 2.f);
    }

    void emptyNameDrawsNothing() {
        UnitFonts f;
        const int i = f.addCell(" 10", " 10", "", "description only");
        // A marker no drawing would write, so the check below shows that the box record was left
        // untouched, not rewritten with the same values.
        f.t.app->store.sizeList.replace(i, "old box");
        drawCell(f.app(), i);
        drawCell(f.app(), 7);  // no such cell
        drawCell(f.app(), -1); // nor this
        QVERIFY(f.t.app->canvas.displayList().empty());
        QCOMPARE(f.t.app->store.sizeList.line(i), std::string("old box"));
        QCOMPARE(f.t.app->store.sizeList.count(), 1);
    }

    void descriptionLayout() {
        UnitFonts f;
        // Empty description: still one line. Overlong first word: an empty line before it.
        const int plain = f.addCell(" 10", " 10", "name", "");
        const int overlong = f.addCell(" 10", " 40", "name", std::string(30, 'd') + " end");
        drawCell(f.app(), plain);
        QCOMPARE(f.box(plain, "Y2"), 10.f + 1 + 1 + 1);
        // Without this the first cell's text operations would come first, and index 1 below would
        // not be the second cell's description.
        f.t.app->canvas.clear();
        drawCell(f.app(), overlong);
        // One name line, then three description lines: the empty one, the long word and "end". The
        // empty one prints nothing, so the long word is the second text operation, at 40 + 1 + 1 =
        // 42.
        QCOMPARE(f.box(overlong, "Y2"), 40.f + 1 + 3 + 1);
        const DrawOp* word = f.ops(DrawKind::Text).at(1);
        QCOMPARE(word->text, std::string(30, 'd') + " ");
        QCOMPARE(word->y1, 40.f + 1 + 1);
        QVERIFY(word->bounds.right > f.box(overlong, "X2")); // overflows to the right
    }

    void selectionColours_data() {
        // Outline and text share one colour: 0 when the cell is not selected, 255 when it is, but
        // 128 when the selected cell is filled with kRed. The fill keeps the cell's own colour in
        // all four rows.
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("outline");
        QTest::addColumn<int>("text");
        QTest::newRow("plain") << false << int(kWhite) << 0 << 0;
        QTest::newRow("plain red cell") << false << int(kRed) << 0 << 0;
        QTest::newRow("selected") << true << int(kWhite) << 255 << 255;
        QTest::newRow("selected red cell") << true << int(kRed) << 128 << 128;
    }
    void selectionColours() {
        QFETCH(bool, selected);
        QFETCH(int, color);
        QFETCH(int, outline);
        QFETCH(int, text);
        UnitFonts f;
        const int i = f.addCell(" 10", " 10", "name", "info", color, 4);
        f.t.app->state.selectedCell = selected ? i : -1;
        // An unselected cell expects 0 here, so drawCell has to set the pen colour itself rather
        // than draw with the one it finds.
        f.t.app->canvas.setPenColor(0x123456); // whatever an earlier drawing left
        drawCell(f.app(), i);
        const DrawOp* box = f.ops(DrawKind::Rectangle).at(0);
        QCOMPARE(box->pen.color, outline);
        QCOMPARE(box->fill.color, color);
        QCOMPARE(box->fill.pattern, 4);
        const auto texts = f.ops(DrawKind::Text);
        QCOMPARE(texts.size(), size_t{2});
        QVERIFY(texts[0]->font.bold);
        QCOMPARE(texts[0]->pen.color, text);
        QVERIFY(!texts[1]->font.bold);
        QCOMPARE(texts[1]->pen.color, text);
    }

    void leavesTheSurfaceInItsDrawingState() {
        UnitFonts f;
        // Made different from the name's size so that the size left on the surface, 3 × 2 = 6,
        // shows that the description's font was the last one set.
        f.t.app->state.infoFontSize = 3;
        const int i = f.addCell(" 10", " 10", "name", "info", 0x00FF00, 6);
        f.t.app->state.selectedCell = i;
        // The pen width is the one setting here that drawCell takes over from the surface: the
        // outline is drawn 3 wide and the width is still 3 afterwards. Pen colour, fill colour and
        // fill pattern end at fixed values, whatever the selection, colour and fill of the cell
        // were.
        f.t.app->canvas.setPenWidth(3);
        drawCell(f.app(), i);
        const Surface& canvas = f.t.app->canvas;
        QVERIFY(!canvas.bold());
        QCOMPARE(canvas.fontSize(), 6.f); // infoFontSize × zoomFactor
        QCOMPARE(canvas.penColor(), kBlack);
        QCOMPARE(canvas.penWidth(), 3);
        QCOMPARE(canvas.fillPattern(), 1);
        QCOMPARE(canvas.fillColor(), kBlack);
        QCOMPARE(f.ops(DrawKind::Rectangle).at(0)->pen.width, 3);
        QCOMPARE(f.ops(DrawKind::Text).at(0)->font.size, 2.f); // nameFontSize × zoomFactor
    }
};

VIRLO_TEST(CellTest)
#include "cell_test.moc"
