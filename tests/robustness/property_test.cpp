/*
 * Checks two properties on random input: a plan that is written, read and written again keeps its
 * bytes, and a long run of edits leaves the invariants whole. The helpers draw from the generator
 * each test seeds from its data row, so a failing seed can be run again by its row name. The first
 * test fills the store directly; the second goes through the board's pointer and key handlers and
 * aims at the boxes held in sizeList and linkSizeList. Those boxes are looked up again for each
 * gesture, because the edit before may have moved them.
 */
#include <QTest>
#include <random>

#include "board/gestures.h"
#include "board/keys.h"
#include "board/methodeditor.h"
#include "board/view.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "robustfixture.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Words of the plans made up here: Norwegian letters, spaces and punctuation, never a tag.
std::string randomText(std::mt19937& random, int maxLength, bool lineBreaks = false) {
    // Whole characters rather than bytes, so a random cut never splits a UTF-8 sequence. maxLength
    // therefore counts pieces: "€" takes three bytes, and a line break counts as one piece.
    static const std::vector<std::string> pieces = {"a", "b", "k", "e", "æ", "ø", "å", "Å",
                                                    " ", "-", "_", ".", "1", "€", "é", "&"};
    std::string text;
    // The + 1 makes maxLength itself reachable and leaves 0 possible, so empty texts are tried
    // too.
    const int length = static_cast<int>(random() % static_cast<unsigned>(maxLength + 1));
    for (int k = 0; k < length; ++k)
        text += lineBreaks && random() % 12 == 0 ? std::string("\r\n")
                                                 : pieces[random() % pieces.size()];
    return text;
}

// Gives 0 to count - 1. count must be above zero, since the remainder by zero is undefined;
// callers that pick a cell or a link make sure there is one first.
int pick(std::mt19937& random, int count) {
    return static_cast<int>(random() % static_cast<unsigned>(count));
}

// Methods go in before links, because a link record is made from the names read back out of the
// stored methods.
void addRandomPlan(App& app, std::mt19937& random) {
    State& s = app.state;
    s.minimumCellWidth = static_cast<float>(10 + pick(random, 50));
    // Added to the minimum so that the maximum is never below it: picks of 5 and 7 give 15 and 22.
    s.maximumCellWidth = s.minimumCellWidth + static_cast<float>(pick(random, 50));
    s.nameFontSize = static_cast<std::int16_t>(4 + pick(random, 8));
    s.infoFontSize = static_cast<std::int16_t>(3 + pick(random, 6));
    app.canvas.setFontName(random() % 2 ? "Arial" : "Liberation Sans");
    app.store.projectName = randomText(random, 20);
    app.store.projectDescription = randomText(random, 200, true);
    // At least one method, so that the picks among the methods below have something to choose
    // from.
    const int methods = 1 + pick(random, 60);
    for (int i = 0; i < methods; ++i)
        app.store.addMethod(
            makeItemRecord(
                {numberText(10 + pick(random, 2000)), numberText(10 + pick(random, 1500)),
                 "m" + std::to_string(i) + randomText(random, 10), randomText(random, 80),
                 numberText(pick(random, 1 << 24)), numberText(pick(random, 8))}),
            randomText(random, 300, true));
    // Both ends are drawn independently, so a method linked to itself and the same pair twice are
    // offered to the store as well. Three methods give at most five attempts.
    const int links = pick(random, 2 * methods);
    for (int j = 0; j < links; ++j) {
        const std::string& a = app.store.itemList.line(pick(random, methods));
        const std::string& b = app.store.itemList.line(pick(random, methods));
        app.store.addLink(
            makeLinkRecord(getTagValue(a, "methodName"), getTagValue(b, "methodName")));
    }
}

struct Point {
    float x, y;
};

// Reads the box from sizeList, so i must have an entry there. X1 = 10 and X2 = 50 give x = 30.
Point centreOf(const App& app, int i) {
    const std::string& box = app.store.sizeList.line(i);
    return {static_cast<float>(
                (numberValue(getTagValue(box, "X1")) + numberValue(getTagValue(box, "X2"))) / 2),
            static_cast<float>(
                (numberValue(getTagValue(box, "Y1")) + numberValue(getTagValue(box, "Y2"))) / 2)};
}

// Press and release at one point with no move between them, which keeps it apart from the drag in
// the move action.
void click(App& app, Point p, int shift = 0) {
    canvas_MouseDown(app, 1, shift, p.x, p.y);
    canvas_MouseUp(app, 1, shift, p.x, p.y);
}

} // namespace

class PropertyTest : public QObject {
    Q_OBJECT
private slots:
    void writtenReadAndWrittenAgainGivesTheSameBytes_data() {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 25; ++seed)
            QTest::newRow(("seed " + std::to_string(seed)).c_str()) << seed;
    }

    // Both files come from the same App, the second after its contents were replaced by reading
    // the first. Equal bytes show that reader and writer agree with each other.
    void writtenReadAndWrittenAgainGivesTheSameBytes() {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        test::RobustApp r;
        App& app = *r.app;
        addRandomPlan(app, random);
        // Reading compresses the board; a plan already compressed goes through unchanged.
        redrawAll(app);
        compressBoard(app);
        QVERIFY(writeProjectFile(app, "a.vlp", r.folder()));
        QVERIFY(readProjectFile(app, r.folder() + "a.vlp"));
        QVERIFY(writeProjectFile(app, "b.vlp", r.folder()));
        const std::optional<std::string> a = readFileBytes(r.folder() + "a.vlp");
        const std::optional<std::string> b = readFileBytes(r.folder() + "b.vlp");
        // Both reads must have succeeded before the optionals are dereferenced in the comparison.
        QVERIFY(a && b);
        QCOMPARE(*b, *a);
        // The messages are not cleared anywhere in this test, so one said during start-up fails it
        // as well.
        QVERIFY(r.toolkit.messages.empty());
    }

    // Edits as the board makes them, chosen at random; the invariants hold after every one.
    void randomEditsKeepTheInvariants_data() {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 12; ++seed)
            QTest::newRow(("seed " + std::to_string(seed)).c_str()) << seed;
    }

    void randomEditsKeepTheInvariants() {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        test::RobustApp r;
        App& app = *r.app;
        const std::string file = r.folder() + "plan.vlp";
        // An empty board forces an add, as most other actions need a cell to aim at. Actions 0 to
        // 9 have branches of their own; 10, and 9 while no plan.vlp has been saved, end in the
        // click at the bottom.
        for (int step = 0; step < 400; ++step) {
            const int cells = app.store.itemList.count();
            const int action = pick(random, 11);
            if (cells == 0 || action == 0) { // add where the pointer last was
                canvas_MouseMove(app, 0, 0, static_cast<float>(pick(random, 400)),
                                 static_cast<float>(pick(random, 300)));
                canvas_MouseDown(app, 1, 0, -1000, -1000); // clears the selection
                canvas_MouseUp(app, 1, 0, -1000, -1000);
                // Here -1 stands where the rename passes a cell index. One name in four is a bare
                // "n", so repeated names come up often in a run.
                if (!acceptMethod(app, -1,
                                  {"n" + randomText(random, 3), randomText(random, 40),
                                   randomText(random, 60, true)}))
                    methodEditorClosed(app, true);
            } else if (action == 1) { // move
                const Point from = centreOf(app, pick(random, cells));
                // Each axis shifts by -100 to 99, so short moves and drops onto other cells can
                // both occur.
                const Point to{from.x + static_cast<float>(pick(random, 200) - 100),
                               from.y + static_cast<float>(pick(random, 200) - 100)};
                canvas_MouseDown(app, 1, 0, from.x, from.y);
                // A stop halfway gives the drag an intermediate position: from x = 200 to 260 it
                // passes 230.
                canvas_MouseMove(app, 1, 0, (from.x + to.x) / 2, (from.y + to.y) / 2);
                canvas_MouseMove(app, 1, 0, to.x, to.y);
                canvas_MouseUp(app, 1, 0, to.x, to.y);
            } else if (action == 2) { // link
                click(app, centreOf(app, pick(random, cells)));
                // The centre is computed after the first click, from the box as it then stands.
                // The same cell may be picked twice, which tries a link from a cell to itself.
                click(app, centreOf(app, pick(random, cells)), 1);
            } else if (action == 3) { // rename, which the links follow
                const int cell = pick(random, cells);
                click(app, centreOf(app, cell));
                MethodTexts texts = methodTextsOf(app, app.state.selectedCell);
                texts.name = "r" + randomText(random, 4);
                // The selection left by the click decides what is renamed, not the cell picked.
                // Without this test a selection of -1 would reach acceptMethod as a request to
                // add.
                if (app.state.selectedCell >= 0 &&
                    !acceptMethod(app, app.state.selectedCell, texts))
                    methodEditorClosed(app, true);
            } else if (action == 4) { // recolour and fill
                click(app, centreOf(app, pick(random, cells)));
                canvas_KeyDown(app, 49 + pick(random, 9), random() % 2 ? 2 : 0);
            } else if (action == 5) { // delete a cell or a link, confirmed or not
                if (random() % 2 || app.store.linkSizeList.count() == 0)
                    click(app, centreOf(app, pick(random, cells)));
                else {
                    const std::string& box =
                        app.store.linkSizeList.line(pick(random, app.store.linkSizeList.count()));
                    click(app, {static_cast<float>(numberValue(getTagValue(box, "X1"))),
                                static_cast<float>(numberValue(getTagValue(box, "Y1")))});
                }
                // Queued before the key press, because the question is asked while the key is
                // being handled. Two answers in three are yes.
                r.toolkit.answers.push_back(random() % 3 ? Answer::Yes : Answer::No);
                canvas_KeyDown(app, 46, 0);
                // If nothing was selected and no question came, the answer would otherwise wait
                // for some later, unrelated question.
                r.toolkit.answers.clear();
            } else if (action == 6) {
                random() % 2 ? zomminmenu_Click(app) : zoomoutmenu_Click(app);
            } else if (action == 7) {
                random() % 2 ? compress_Click(app) : resetview_Click(app);
            } else if (action == 8) {
                QVERIFY(writeProjectFile(app, "plan.vlp", r.folder()));
                QVERIFY(app.state.isSaved);
            } else if (action == 9 && fileExists(file)) {
                // Saved again before reading, so the counts are compared with the plan as it is
                // now and not with an older plan.vlp.
                const int links = app.store.linkList.count();
                QVERIFY(writeProjectFile(app, "plan.vlp", r.folder()));
                QVERIFY(readProjectFile(app, file));
                QCOMPARE(app.store.itemList.count(), cells);
                QCOMPARE(app.store.linkList.count(), links);
            } else { // a click anywhere: a cell, a link or nothing
                click(app, {static_cast<float>(pick(random, 500)),
                            static_cast<float>(pick(random, 400))});
            }
            // Checked within the step, so the message names the edit that broke the rule; with the
            // seed in the row name that is enough to find it again.
            const std::string broken = test::brokenInvariant(app, true);
            QVERIFY2(broken.empty(), ("step " + std::to_string(step) + ", action " +
                                      std::to_string(action) + ": " + broken)
                                         .c_str());
        }
        test::checkStillWorks(r);
    }
};

VIRLO_TEST(PropertyTest)
#include "property_test.moc"
