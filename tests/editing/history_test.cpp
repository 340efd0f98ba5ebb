// The history's bounds and the state around its steps: what a step keeps, how many steps and
// how much memory the history holds, the board's place after a shifting drop, the projects
// that start it afresh, and a run of nudges joined into one step.

#include <QTest>
#include <string>

#include "app/app.h"
#include "board/gestures.h"
#include "board/history.h"
#include "board/hittest.h"
#include "board/keys.h"
#include "board/programinfo.h"
#include "board/redraw/redraw.h"
#include "board/undo.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "files/projectcommands.h"
#include "files/projectfile.h"
#include "platform/inputcodes.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

struct Program {
    explicit Program(int cells = 3, const std::string& longDescription = "") {
        t.start();
        for (int i = 0; i < cells; ++i)
            app().store.addMethod(
                makeItemRecord({numberText(20 + 40 * i), numberText(20), "c" + std::to_string(i),
                                "", numberText(kWhite), numberText(0)}),
                longDescription);
        redrawAll(app()); // the cells' boxes, where presses find them
        keepEditHistory(app());
        act([] {});
    }
    App& app() { return *t.app; }
    EditHistory& history() { return *editHistory(app()); }
    template <typename Action> void act(Action action) {
        const UserAction userAction(app());
        action();
    }
    float positionX(int i) {
        return numberFloat(getTagValue(app().store.itemList.line(i), "positionX"));
    }
    // Cell i grabbed at its corner and dropped with its corner at (x, y).
    void drop(int i, float x, float y) {
        act([&] {
            const float left = positionX(i) + 1;
            const float top =
                numberFloat(getTagValue(app().store.itemList.line(i), "positionY")) + 1;
            canvas_MouseDown(app(), kLeft, 0, left, top);
            canvas_MouseMove(app(), kLeft, 0, x + 1, y + 1);
            canvas_MouseUp(app(), kLeft, 0, x + 1, y + 1);
        });
    }
    void selectOnly(int i) {
        app().state.selectedCell = i;
        app().state.alsoSelectedCells.clear();
    }
    // Shift with an arrow key on the board.
    void nudge(int arrowKey) {
        act([&] { canvas_KeyDown(app(), arrowKey, kShift); });
    }

    test::TestApp t;
};

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    // A drop keeps the few characters of the position, not the cell's texts.
    void aStepKeepsOnlyWhatChanged() {
        Program p(3, std::string(100000, 'x'));
        const size_t before = p.history().memoryBytes();
        p.drop(1, 200, 90);
        QCOMPARE(p.history().stepCount(), size_t{1});
        QVERIFY2(p.history().memoryBytes() - before < 1024,
                 std::to_string(p.history().memoryBytes() - before).c_str());
    }

    void aThousandSmallStepsAreKept() {
        Program p;
        p.selectOnly(0);
        for (int k = 0; k < 1500; ++k)
            p.act([&] { canvas_KeyDown(p.app(), kDigit1 + k % 2, 0); });
        QCOMPARE(p.history().stepCount(), size_t{1500});
        int undone = 0;
        while (p.history().canUndo()) {
            p.act([&] { undoLastStep(p.app()); });
            ++undone;
        }
        QCOMPARE(undone, 1500);
    }

    // Steps of 8 MB each: the oldest go once the history would pass its bound, and the saved
    // document, among them, can no longer be reached.
    void theOldestStepsGoPastTheMemoryBound() {
        Program p(1);
        p.app().state.isSaved = true;
        p.act([] {}); // saved here, before the big steps
        for (int k = 0; k < 12; ++k)
            p.act([&] {
                p.app().store.setLongDescription(0,
                                                 std::string(4 << 20, static_cast<char>('a' + k)));
                p.app().state.markModified();
            });
        QVERIFY(p.history().memoryBytes() <= EditHistory::kMaxBytes);
        QVERIFY(p.history().stepCount() < 12);
        QVERIFY(p.history().stepCount() >= 7);
        while (p.history().canUndo())
            p.act([&] { undoLastStep(p.app()); });
        QVERIFY(p.app().store.getLongDescription(0) != "");
        QVERIFY(!p.app().state.isSaved);
    }

    // Undone, a drop past the board's corner moves the cells and the board back; done again,
    // both move as the drop moved them.
    void aShiftingDropTakesTheBoardWithIt() {
        Program p;
        p.app().canvas.move(-3, 4);
        p.drop(1, -30, 20);
        QCOMPARE(p.positionX(1), 10.f);
        QCOMPARE(p.app().canvas.left(), -20.f);
        p.act([&] { undoLastStep(p.app()); });
        QCOMPARE(p.positionX(1), 60.f);
        QCOMPARE(p.positionX(0), 20.f);
        QCOMPARE(p.app().canvas.left(), -3.f);
        QCOMPARE(p.app().canvas.top(), 4.f);
        p.act([&] { redoNextStep(p.app()); });
        QCOMPARE(p.positionX(1), 10.f);
        QCOMPARE(p.app().canvas.left(), -20.f);
    }

    void theProjectsTextsAreSteps() {
        Program p;
        p.act([&] {
            programInfoOpened(p.app());
            programInfoClosed(p.app(), {"Lager", "Linje 1\r\nLinje 2"});
        });
        p.act([&] { undoLastStep(p.app()); });
        QCOMPARE(p.app().store.projectName, "");
        QCOMPARE(p.app().store.projectDescription, "");
        p.act([&] { redoNextStep(p.app()); });
        QCOMPARE(p.app().store.projectName, "Lager");
        QCOMPARE(p.app().store.projectDescription, "Linje 1\r\nLinje 2");
    }

    // Undo takes back the steps of this project only.
    void aNewProjectAndAnOpenStartAfresh() {
        Program p;
        p.drop(0, 100, 100);
        QVERIFY(p.history().canUndo());
        p.t.toolkit.answers = {Answer::No}; // no save first
        p.act([&] { newproject_Click(p.app()); });
        QVERIFY(!p.history().canUndo());
        QVERIFY(p.app().state.isSaved);

        Program saved;
        QVERIFY(writeProjectFile(saved.app(), "plan.vlp", saved.t.folder()));
        p.drop(0, 100, 100); // nothing to drop on the empty board: no step
        p.act([&] {
            p.app().store.addMethod(makeItemRecord({" 5", " 5", "ny", "", " 0", " 0"}), "");
            p.app().state.markModified();
        });
        QVERIFY(p.history().canUndo());
        p.t.toolkit.answers = {Answer::No};
        p.act([&] { QVERIFY(openProjectFile(p.app(), saved.t.folder() + "plan.vlp")); });
        QVERIFY(!p.history().canUndo());
        p.drop(0, 150, 60);
        p.act([&] { undoLastStep(p.app()); });
        QVERIFY(p.app().state.isSaved); // back at the file as opened
    }

    // Start-up opens a plan before the first action: that action's change is a step of the
    // plan opened.
    void theFirstActionAfterAnOpenAtStartUpIsAStep() {
        Program p;
        p.app().store.clearLists();
        p.app().store.addMethod(makeItemRecord({" 5", " 5", "lest", "", " 0", " 0"}), "");
        p.act([&] {
            p.app().store.setLongDescription(0, "ny");
            p.app().state.markModified();
        });
        QVERIFY(p.history().canUndo());
        p.act([&] { undoLastStep(p.app()); });
        QCOMPARE(p.app().store.itemList.count(), 1);
        QCOMPARE(p.app().store.getLongDescription(0), "");
    }

    // Three nudges of two cells are undone at once, and the step they make holds one position
    // edit per cell, as one nudge's does.
    void aRunOfNudgesIsOneStep() {
        Program p;
        p.nudge(kRightArrow); // nothing selected: nothing moves
        QCOMPARE(p.history().stepCount(), size_t{0});
        p.app().state.selectedCell = 1;
        p.app().state.alsoSelectedCells = {2};
        p.nudge(kRightArrow);
        const size_t afterOne = p.history().memoryBytes();
        p.nudge(kRightArrow);
        QCOMPARE(p.history().memoryBytes(), afterOne);
        // The pointer moved over the board with no button held ends no run.
        p.act([&] {
            p.history().actionOnlyLooks();
            canvas_MouseMove(p.app(), 0, 0, 5, 5);
        });
        p.nudge(kDownArrow);
        QCOMPARE(p.positionX(1), 80.f);
        QCOMPARE(p.positionX(2), 120.f);
        QCOMPARE(p.history().stepCount(), size_t{1});

        p.act([&] { undoLastStep(p.app()); });
        QCOMPARE(p.positionX(1), 60.f);
        QCOMPARE(p.positionX(2), 100.f);
        QCOMPARE(getTagValue(p.app().store.itemList.line(1), "positionY"), " 20");
        QVERIFY(!p.history().canUndo());
        p.act([&] { redoNextStep(p.app()); });
        QCOMPARE(p.positionX(1), 80.f);
        QCOMPARE(getTagValue(p.app().store.itemList.line(1), "positionY"), " 30");
    }

    void aNudgeAfterSomethingElseStartsAStep_data() {
        // Whether the project counts as saved back at the first nudge; -1: not looked at, as a
        // save outside any action is seen by the history only at the next boundary.
        QTest::addColumn<QString>("between");
        QTest::addColumn<int>("saved");
        QTest::newRow("another key") << "key" << 0;
        QTest::newRow("a click") << "click" << 0;
        QTest::newRow("a menu command") << "command" << 0;
        QTest::newRow("a save") << "save" << 1;
        QTest::newRow("a save outside any action") << "quiet save" << -1;
    }
    void aNudgeAfterSomethingElseStartsAStep() {
        QFETCH(QString, between);
        QFETCH(int, saved);
        Program p;
        p.selectOnly(1);
        p.nudge(kRightArrow);
        if (between == "key") {
            p.act([&] { canvas_KeyDown(p.app(), kUpArrow, 0); }); // no cell that way
        } else if (between == "click") {
            const Box box = drawnCellBox(p.app(), 1);
            p.act([&] { canvas_MouseDown(p.app(), kLeft, 0, box.x1 + 2, box.y1 + 2); });
            p.act([&] { canvas_MouseUp(p.app(), kLeft, 0, box.x1 + 2, box.y1 + 2); });
        } else if (between == "command") {
            p.act([] {});
        } else if (between == "save") {
            p.act([&] { p.app().state.isSaved = true; });
        } else {
            p.app().state.isSaved = true;
        }
        QCOMPARE(p.app().state.selectedCell, 1);
        p.nudge(kRightArrow);
        QCOMPARE(p.positionX(1), 80.f);
        QCOMPARE(p.history().stepCount(), size_t{2});
        p.act([&] { undoLastStep(p.app()); });
        QCOMPARE(p.positionX(1), 70.f);
        if (saved != -1)
            QCOMPARE(p.app().state.isSaved, saved == 1);
    }

    // Past the board's corner a nudge shifts every cell and the board as a drop there does, and
    // the run's undo takes both back.
    void aNudgePastTheOriginShiftsTheBoardAsADrop() {
        Program nudged;
        Program dropped;
        for (Program* p : {&nudged, &dropped})
            p->app().canvas.move(-3, 4);
        nudged.selectOnly(0);
        for (int k = 0; k < 3; ++k)
            nudged.nudge(kLeftArrow);
        dropped.drop(0, -10, 20);
        QCOMPARE(nudged.positionX(0), 10.f);
        QCOMPARE(nudged.app().store.itemList.lines(), dropped.app().store.itemList.lines());
        QCOMPARE(nudged.app().canvas.left(), dropped.app().canvas.left());
        QCOMPARE(nudged.app().canvas.top(), dropped.app().canvas.top());

        nudged.act([&] { undoLastStep(nudged.app()); });
        QCOMPARE(nudged.positionX(0), 20.f);
        QCOMPARE(nudged.positionX(1), 60.f);
        QCOMPARE(nudged.app().canvas.left(), -3.f);
        QVERIFY(!nudged.history().canUndo());
    }

    // A second history for the same program takes over the lists.
    void aHistoryKeptAgainStillHearsTheLists() {
        Program p;
        keepEditHistory(p.app());
        p.act([] {});
        p.drop(0, 100, 100);
        QVERIFY(p.history().canUndo());
    }
};

VIRLO_TEST(HistoryTest)
#include "history_test.moc"
