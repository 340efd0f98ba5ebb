// Ordne brettet: boxes kept apart and links running downward, cycles, the cells without links
// in rows beside the rest, sfdp for plans above dot's size, the sizes measured at zoom 1, and
// the command's cancel, undo and modified mark.

#include <QTest>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/history.h"
#include "board/redraw/redraw.h"
#include "board/undo.h"
#include "code/arrangecommand.h"
#include "code/boardarrangement.h"
#include "code/cyclebreaking.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "files/projectfile.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

using LinkNames = std::vector<std::pair<std::string, std::string>>;

struct DrawnBox {
    double x1, y1, x2, y2;
};

struct Board {
    Board() { t.start(); }
    App& app() { return *t.app; }

    // Cells scattered over the board, so that the layout has to move them.
    void addCell(const std::string& name, const std::string& summary = "") {
        const int i = app().store.itemList.count();
        app().store.addMethod(makeItemRecord({numberText(300 - 37 * (i % 7)), numberText(11 * i),
                                              name, summary, numberText(kWhite), numberText(0)}),
                              "");
    }
    void addCells(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            addCell(name);
    }
    void addLinks(const LinkNames& links) {
        for (const auto& [user, used] : links)
            app().store.addLink(makeLinkRecord(user, used));
    }
    void arrange(int dotNodeLimit = kDotNodeLimit) {
        ArrangeOptions options;
        options.dotNodeLimit = dotNodeLimit;
        const auto positions = arrangedPositions(app(), options);
        QVERIFY(positions);
        placeCells(app(), *positions);
    }
    int cellNamed(const std::string& name) { return app().store.lastItemIndexNamed(name); }
    // The box the board drew last, read from sizeList.
    DrawnBox box(int i) {
        const std::string& b = app().store.sizeList.line(i);
        return {numberValue(getTagValue(b, "X1")), numberValue(getTagValue(b, "Y1")),
                numberValue(getTagValue(b, "X2")), numberValue(getTagValue(b, "Y2"))};
    }
    DrawnBox box(const std::string& name) { return box(cellNamed(name)); }

    test::TestApp t;
};

bool overlap(const DrawnBox& a, const DrawnBox& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// Every pair of drawn boxes, as "name / name" for the first that overlaps; empty when none does.
std::string firstOverlap(Board& board) {
    const TextList& items = board.app().store.itemList;
    for (int i = 0; i < items.count(); ++i)
        for (int k = i + 1; k < items.count(); ++k)
            if (overlap(board.box(i), board.box(k)))
                return getTagValue(items.line(i), "methodName") + " / " +
                       getTagValue(items.line(k), "methodName");
    return {};
}

bool runsDownward(Board& board, const std::string& user, const std::string& used) {
    return board.box(used).y1 > board.box(user).y2;
}

// A plan shaped like code: files of five methods, each using the next ones of its file and
// now and then one of another file.
void addCodeShapedPlan(Board& board, int methods) {
    auto name = [](int i) { return "fil" + std::to_string(i / 5) + "::m" + std::to_string(i); };
    for (int i = 0; i < methods; ++i)
        board.addCell(name(i), i % 3 == 0 ? "Leser alle linjer fra filen." : "");
    for (int i = 0; i < methods; ++i) {
        if ((i + 1) % 5 != 0)
            board.addLinks({{name(i), name(i + 1)}});
        if (i % 4 == 0)
            board.addLinks({{name(i), name((i * 7 + 11) % methods)}});
    }
}

} // namespace

class ArrangementTest : public QObject {
    Q_OBJECT
private slots:
    void linksRunDownwardWithBoxesApart_data() {
        QTest::addColumn<std::vector<std::string>>("cells");
        QTest::addColumn<LinkNames>("links");
        QTest::newRow("chain") << std::vector<std::string>{"a()", "b()", "c()", "d()"}
                               << LinkNames{{"a()", "b()"}, {"b()", "c()"}, {"c()", "d()"}};
        QTest::newRow("diamond, a long link across it")
            << std::vector<std::string>{"top()", "left()", "right()", "bottom()"}
            << LinkNames{{"top()", "left()"},
                         {"top()", "right()"},
                         {"left()", "bottom()"},
                         {"right()", "bottom()"},
                         {"top()", "bottom()"}};
        QTest::newRow("one user of many, named in reverse plan order")
            << std::vector<std::string>{"e()", "d()", "c()", "b()", "a()", "main()"}
            << LinkNames{{"main()", "a()"},
                         {"main()", "b()"},
                         {"main()", "c()"},
                         {"main()", "d()"},
                         {"main()", "e()"}};
        QTest::newRow("long names wrapped, duplicate links")
            << std::vector<std::string>{"Store::lastItemIndexNamed(std::string_view name)",
                                        "LineIndex::findAsFollowed(std::string_view key)", "x()"}
            << LinkNames{{"Store::lastItemIndexNamed(std::string_view name)",
                          "LineIndex::findAsFollowed(std::string_view key)"},
                         {"Store::lastItemIndexNamed(std::string_view name)",
                          "LineIndex::findAsFollowed(std::string_view key)"},
                         {"x()", "Store::lastItemIndexNamed(std::string_view name)"}};
    }
    void linksRunDownwardWithBoxesApart() {
        QFETCH(std::vector<std::string>, cells);
        QFETCH(LinkNames, links);
        Board board;
        board.addCells(cells);
        board.addCell(cells.back() + "x", "En lang beskrivelse over flere linjer, som gjør "
                                          "cellen høyere enn de andre i laget.");
        board.addLinks(links);
        board.addLinks({{cells.front(), cells.back() + "x"}});
        board.arrange();
        QCOMPARE(firstOverlap(board), std::string());
        for (const auto& [user, used] : links)
            QVERIFY2(runsDownward(board, user, used), (user + " → " + used).c_str());
    }

    // Code's small helpers, used everywhere, make one layer far wider than the rest: it is
    // folded into rows, all of them below their user.
    void aWideLayerIsFoldedIntoRows() {
        Board board;
        board.addCell("main()");
        std::vector<int> tops;
        for (int k = 0; k < 60; ++k) {
            const std::string helper = "hjelper" + std::to_string(k) + "()";
            board.addCell(helper);
            board.addLinks({{"main()", helper}});
        }
        board.arrange();
        QCOMPARE(firstOverlap(board), std::string());
        for (int k = 0; k < 60; ++k) {
            const std::string helper = "hjelper" + std::to_string(k) + "()";
            QVERIFY2(runsDownward(board, "main()", helper), helper.c_str());
            tops.push_back(static_cast<int>(board.box(helper).y1));
        }
        std::sort(tops.begin(), tops.end());
        QVERIFY(std::unique(tops.begin(), tops.end()) - tops.begin() > 1);
    }

    // dot reverses an edge of each cycle; the layout goes on and keeps the boxes apart.
    void aCycleIsLaidOut() {
        Board board;
        board.addCells({"a()", "b()", "c()", "d()"});
        board.addLinks({{"a()", "b()"}, {"b()", "c()"}, {"c()", "a()"}, {"c()", "d()"}});
        board.arrange();
        QCOMPARE(firstOverlap(board), std::string());
        QVERIFY(runsDownward(board, "a()", "b()"));
        QVERIFY(runsDownward(board, "b()", "c()"));
        QVERIFY(runsDownward(board, "c()", "d()"));
    }

    // Self-links, links naming a missing cell and cells with no link at all stand beside the
    // laid-out block in rows, top-aligned with it, in plan order; a cell without a name stays.
    void cellsWithoutLinksStandInRowsBeside() {
        Board board;
        board.addCells({"user()", "loose1()", "used()", "self()", "loose2()", "orphan()"});
        board.addCell("");
        for (int k = 3; k <= 12; ++k)
            board.addCell("loose" + std::to_string(k) + "()");
        board.addLinks({{"user()", "used()"}, {"self()", "self()"}, {"orphan()", "gone()"}});
        const std::string nameless = board.app().store.itemList.line(6);
        board.arrange();

        QCOMPARE(firstOverlap(board), std::string());
        QCOMPARE(board.app().store.itemList.line(6), nameless);
        const DrawnBox user = board.box("user()");
        const DrawnBox used = board.box("used()");
        const double blockRight = std::max(user.x2, used.x2);
        const double blockTop = std::min(user.y1, used.y1);
        std::vector<std::string> loose = {"loose1()", "self()", "loose2()", "orphan()"};
        for (int k = 3; k <= 12; ++k)
            loose.push_back("loose" + std::to_string(k) + "()");
        QCOMPARE(board.box(loose.front()).y1, blockTop);
        int rows = 1;
        for (size_t k = 0; k < loose.size(); ++k) {
            const DrawnBox b = board.box(loose[k]);
            QVERIFY2(b.x1 > blockRight, loose[k].c_str());
            if (k == 0)
                continue;
            const DrawnBox before = board.box(loose[k - 1]);
            const bool sameRow = b.y1 == before.y1 && b.x1 > before.x2;
            const bool nextRow = b.y1 > before.y2 && b.x1 < before.x1;
            QVERIFY2(sameRow || nextRow, loose[k].c_str());
            rows += nextRow ? 1 : 0;
        }
        QVERIFY(rows > 1);
    }

    // Nothing linked: a block about as wide as it is high.
    void cellsWithoutAnyLinkMakeASquareishBlock() {
        Board board;
        for (int k = 0; k < 36; ++k)
            board.addCell("m" + std::to_string(k) + "()", "Leser alle linjer.");
        board.arrange();
        QCOMPARE(firstOverlap(board), std::string());
        DrawnBox all = board.box(0);
        for (int i = 1; i < 36; ++i) {
            const DrawnBox b = board.box(i);
            all = {std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2),
                   std::max(all.y2, b.y2)};
        }
        const double ratio = (all.x2 - all.x1) / (all.y2 - all.y1);
        QVERIFY2(ratio > 0.5 && ratio < 2, std::to_string(ratio).c_str());
    }

    // Above the limit sfdp lays the plan out; its boxes are kept apart as dot's are.
    void plansAboveDotsSizeKeepTheirBoxesApart_data() {
        QTest::addColumn<bool>("inPairs");
        QTest::newRow("shaped like code") << false;
        QTest::newRow("forty pairs apart") << true;
    }
    void plansAboveDotsSizeKeepTheirBoxesApart() {
        QFETCH(bool, inPairs);
        Board board;
        if (inPairs) {
            for (int k = 0; k < 40; ++k) {
                const std::string user = "bruker" + std::to_string(k) + "()";
                const std::string used = "brukt" + std::to_string(k) + "()";
                board.addCells({user, used});
                board.addLinks({{user, used}});
            }
        } else {
            addCodeShapedPlan(board, 80);
        }
        board.arrange(10);
        QCOMPARE(firstOverlap(board), std::string());
    }

    // The boxes are measured as drawn at zoom 1, whatever the zoom now and whatever sizeList
    // holds: the same plan gets the same positions at every zoom.
    void theZoomDoesNotChangeTheArrangement() {
        std::vector<std::vector<CellPosition>> results;
        for (float zoom : {1.0f, 3.0f}) {
            Board board;
            addCodeShapedPlan(board, 12);
            board.app().state.zoomFactor = zoom;
            board.app().canvas.setScale(board.app().canvas.width() / zoom, 0);
            redrawAll(board.app());
            const auto positions = arrangedPositions(board.app());
            QVERIFY(positions);
            results.push_back(*positions);
        }
        for (size_t i = 0; i < results[0].size(); ++i) {
            QCOMPARE(results[1][i].x, results[0][i].x);
            QCOMPARE(results[1][i].y, results[0][i].y);
        }
    }

    void theCommandIsOneUndoStepThatMarksTheProjectModified() {
        Board board;
        addCodeShapedPlan(board, 10);
        App& app = board.app();
        redrawAll(app);
        keepEditHistory(app);
        app.state.isSaved = true;
        const std::string before = projectFileText(app);
        const int eventRunsBefore = board.t.toolkit.pendingEventRuns;
        {
            const UserAction action(app);
            arrangeBoard(app);
        }
        QVERIFY(projectFileText(app) != before);
        QVERIFY(!app.state.isSaved);
        // Only the progress window lets events run, keeping clicks and keys from the board
        // until it shows: none of them starts a command in the middle of this one.
        QCOMPARE(board.t.toolkit.pendingEventRuns, eventRunsBefore);
        QCOMPARE(board.t.toolkit.progressCalls.front(),
                 std::string("begin Ordner brettet … [Avbryt]"));
        QCOMPARE(board.t.toolkit.progressCalls.back(), std::string("end"));
        QCOMPARE(board.t.toolkit.progressOpen, 0);
        QVERIFY(undoLastStep(app));
        QCOMPARE(projectFileText(app), before);
    }

    // Cancelled before the layout starts, or once Graphviz has begun (the question after it
    // comes at the latest when it is done): the plan's bytes stay.
    void aCancelledArrangementChangesNothing_data() {
        QTest::addColumn<int>("pendingRunsBeforeCancel");
        QTest::newRow("at once") << 0;
        QTest::newRow("after the cells are measured") << 2;
    }
    void aCancelledArrangementChangesNothing() {
        QFETCH(int, pendingRunsBeforeCancel);
        Board board;
        addCodeShapedPlan(board, 40);
        App& app = board.app();
        redrawAll(app);
        app.state.isSaved = true;
        const std::string before = projectFileText(app);
        test::ScriptedToolkit& toolkit = board.t.toolkit;
        int runs = 0;
        toolkit.cancelPressed = pendingRunsBeforeCancel == 0;
        toolkit.onProgress = [&] {
            if (++runs >= pendingRunsBeforeCancel)
                toolkit.cancelPressed = true;
        };
        arrangeBoard(app);
        QCOMPARE(projectFileText(app), before);
        QVERIFY(app.state.isSaved);
        QVERIFY(toolkit.messages.empty());
        QCOMPARE(toolkit.progressOpen, 0);
    }

    // The edges that close a cycle are turned before dot sees them, as dot turns them.
    void cyclesAreBrokenAsDotBreaksThem_data() {
        using Edges = std::vector<std::pair<int, int>>;
        QTest::addColumn<int>("nodes");
        QTest::addColumn<Edges>("edges");
        QTest::addColumn<Edges>("acyclic");
        QTest::newRow("no cycle") << 4 << Edges{{0, 1}, {0, 2}, {2, 3}, {1, 3}}
                                  << Edges{{0, 1}, {0, 2}, {2, 3}, {1, 3}};
        QTest::newRow("three in a ring")
            << 3 << Edges{{0, 1}, {1, 2}, {2, 0}} << Edges{{0, 1}, {1, 2}, {0, 2}};
        QTest::newRow("two using each other, once") << 2 << Edges{{0, 1}, {1, 0}} << Edges{{0, 1}};
        QTest::newRow("the walk starts again at each node left")
            << 4 << Edges{{1, 0}, {2, 3}, {3, 2}} << Edges{{1, 0}, {2, 3}};
        Edges ring;
        for (int k = 0; k < 100000; ++k)
            ring.emplace_back(k, (k + 1) % 100000);
        Edges broken = ring;
        broken.back() = {0, 99999};
        QTest::newRow("a ring longer than any chain of calls") << 100000 << ring << broken;
    }
    void cyclesAreBrokenAsDotBreaksThem() {
        using Edges = std::vector<std::pair<int, int>>;
        QFETCH(int, nodes);
        QFETCH(Edges, edges);
        QFETCH(Edges, acyclic);
        QCOMPARE(acyclicEdges(nodes, edges), acyclic);
    }

    // Nothing to arrange: a beep, and no progress window.
    void aBoardWithoutNamedCellsOnlyBeeps() {
        Board board;
        arrangeBoard(board.app());
        board.addCell("");
        arrangeBoard(board.app());
        QCOMPARE(board.t.toolkit.beeps, 2);
        QVERIFY(board.t.toolkit.progressCalls.empty());
    }
};

VIRLO_TEST(ArrangementTest)
#include "arrangement_test.moc"
