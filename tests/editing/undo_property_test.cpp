// Undo and redo against what the project file says: seeded random runs of every command (the
// board's own edits, several cells at once, the clipboard), each its own user action, with undo and
// redo among them. After every step an undo and a redo give the file back byte for byte, undoing
// everything gives the first file, redoing everything the last, and the project counts as saved
// exactly at the step of the last save.

#include <QTest>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/gestures.h"
#include "board/history.h"
#include "board/hittest.h"
#include "board/keys.h"
#include "board/methodeditor.h"
#include "board/programinfo.h"
#include "board/selection.h"
#include "board/undo.h"
#include "board/view.h"
#include "clipboard/clipboard.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "files/projectfile.h"
#include "platform/inputcodes.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Gives 0 to count - 1, so pick(random, 3) is 0, 1 or 2. A count of 0 or less gives 0 and draws no
// number; that 0 is no valid index into an empty list, so callers check for emptiness first.
int pick(std::mt19937& random, int count) {
    return count > 0 ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
}

struct Point {
    float x, y;
};

// The middle of cell i as last drawn, where a click finds it.
Point cellMiddle(const App& app, int i) {
    // The coordinates are kept as tagged text, so each is read and converted before halving: X1 at
    // 20 and X2 at 60 give 40. Cell i must exist.
    const std::string& box = app.store.sizeList.line(i);
    return {(numberFloat(getTagValue(box, "X1")) + numberFloat(getTagValue(box, "X2"))) / 2,
            (numberFloat(getTagValue(box, "Y1")) + numberFloat(getTagValue(box, "Y2"))) / 2};
}

// Press and release come at the same point with no move between, and both fall within the user
// action the caller has open.
void click(App& app, Point p, int shift = 0) {
    canvas_MouseDown(app, kLeft, shift, p.x, p.y);
    canvas_MouseUp(app, kLeft, shift, p.x, p.y);
}

void drag(App& app, Point from, Point to) {
    canvas_MouseDown(app, kLeft, 0, from.x, from.y);
    canvas_MouseMove(app, kLeft, 0, to.x, to.y);
    canvas_MouseUp(app, kLeft, 0, to.x, to.y);
}

// Pastes double a plan selected whole: past this size a run would soon keep more than the
// history holds, and its oldest steps could not be undone.
bool tooBigToCopyFrom(const App& app) {
    // This looks at the plan before the paste: 40 cells copied whole may still become 80, and the
    // next paste or duplicate then does nothing.
    return app.store.itemList.count() > 40;
}

// A place on the board where no cell is, for a rubber band to start from.
Point emptyPlace(std::mt19937& random, const App& app) {
    // Draws whole-number points until one misses the cells, so the loop ends only if the 400 by
    // 300 area has such a point. How many numbers it draws depends on the plan, which itself
    // follows from the seed.
    for (;;) {
        const Point p{static_cast<float>(pick(random, 400)), static_cast<float>(pick(random, 300))};
        if (cellAt(app, p.x, p.y) == -1)
            return p;
    }
}

std::string someName(std::mt19937& random, const App& app) {
    const int cells = app.store.itemList.count();
    if (cells > 0 && random() % 4 == 0) // at times a name another cell has
        return getTagValue(app.store.itemList.line(pick(random, cells)), "methodName");
    // Half the names carry letters outside ASCII, so the byte comparisons of the file cover them
    // too.
    return "m" + std::to_string(pick(random, 500)) + (random() % 2 ? "()" : " æøå");
}

// A run of the program with its history, on a plan of a few cells and links.
struct Run {
    // The order matters: the plan is built and marked saved before the history is kept, so the
    // steps counted later begin at the finished plan.
    Run() {
        t.start();
        App& a = app();
        for (int i = 0; i < 6; ++i)
            a.store.addMethod(
                makeItemRecord({numberText(20 + 40 * i), numberText(15 + 25 * (i % 3)),
                                "c" + std::to_string(i), "sum " + std::to_string(i),
                                numberText(kWhite), numberText(0)}),
                "fremgang " + std::to_string(i));
        // Links the cells in a chain, c0 to c1 up to c4 to c5. The names must match those given to
        // the cells above.
        for (int j = 0; j < 5; ++j)
            a.store.addLoadedLink(
                makeLinkRecord("c" + std::to_string(j), "c" + std::to_string(j + 1)));
        // Called before the history is kept, so what it changes belongs to the starting plan and
        // is no step to undo.
        compress_Click(a);
        // The test starts with its last save at step 0, which holds only if the history begins
        // with this flag set.
        a.state.isSaved = true;
        keepEditHistory(a);
    }
    App& app() { return *t.app; }
    std::string file() { return projectFileText(app()); }

    test::TestApp t;
};

using Command = std::function<void(Run&, std::mt19937&)>;

// The name goes into failure messages, and the test also finds the save by it, so "save" must be
// spelt the same in both places.
struct NamedCommand {
    const char* name;
    Command run;
};

// The test picks by position, each entry equally likely, so adding or moving one changes what
// every seed runs. No command opens a user action itself, as the test wraps each in one. A command
// that finds nothing to work on returns early, which the test takes as no step.
const std::vector<NamedCommand>& commands() {
    static const std::vector<NamedCommand> table = {
        {"new method",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             canvas_MouseMove(app, 0, 0, static_cast<float>(pick(random, 300)),
                              static_cast<float>(pick(random, 200)));
             click(app, {-500, -500}); // nothing selected
             const MethodTexts texts{someName(random, app), "ny", "linje 1\r\nlinje 2"};
             // The -1 stands where editing passes a cell's index. The text is offered first and
             // its negated result handed to the closing call, both within one action, so they make
             // one step at most.
             methodEditorClosed(app, !acceptMethod(app, -1, texts));
         }},
        {"edit method",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             if (app.store.itemList.count() == 0)
                 return;
             // The cell is selected by a click, as a user would do it. Where cells overlap the
             // click may land on another than the one picked, so the index is asked for
             // afterwards.
             click(app, cellMiddle(app, pick(random, app.store.itemList.count())));
             const int cell = editedCell(app);
             MethodTexts texts = methodTextsOf(app, cell);
             if (random() % 2)
                 texts.name = someName(random, app);
             // The summary grows at each edit, so an accepted edit changes the file even when the
             // name and the procedure come out as they were.
             texts.summary += "!";
             texts.procedure = "endret " + std::to_string(pick(random, 99));
             methodEditorClosed(app, !acceptMethod(app, cell, texts));
         }},
        {"delete cell",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             if (app.store.itemList.count() == 0)
                 return;
             click(app, cellMiddle(app, pick(random, app.store.itemList.count())));
             // The answer has to lie ready before the key is pressed. Assigning the list also
             // replaces any answer left from an earlier command.
             r.t.toolkit.answers = {Answer::Yes};
             canvas_KeyDown(app, kDelete, 0);
         }},
        {"delete link",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             if (app.store.linkList.count() == 0)
                 return;
             // The link is selected by setting the state directly; the cells are deselected first,
             // so that Delete has only the link to act on.
             app.state.selectedCell = -1;
             app.state.alsoSelectedCells.clear();
             app.state.selectedLink = pick(random, app.store.linkList.count());
             r.t.toolkit.answers = {Answer::Yes};
             canvas_KeyDown(app, kDelete, 0);
         }},
        {"new link",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             const int cells = app.store.itemList.count();
             if (cells < 2)
                 return;
             // The two picks are independent and may give the same cell or a pair already linked.
             // The test needs no link to come of it: it compares the file and counts a step only
             // if that changed.
             click(app, cellMiddle(app, pick(random, cells)));
             click(app, cellMiddle(app, pick(random, cells)), kShift);
         }},
        {"drop",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             if (app.store.itemList.count() == 0)
                 return;
             // The drop's x runs from -79.75 to 319.25 and its y from -60 to 239; the quarter
             // keeps x off whole numbers.
             const Point from = cellMiddle(app, pick(random, app.store.itemList.count()));
             // At times left of or above the board's corner, which shifts every cell.
             drag(app, from,
                  {static_cast<float>(pick(random, 400) - 80) + 0.25f,
                   static_cast<float>(pick(random, 300) - 60)});
         }},
        {"colour",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             if (app.store.itemList.count() > 0)
                 click(app, cellMiddle(app, pick(random, app.store.itemList.count())));
             // Digits 1 to 9. With no cells the click is left out but the key is still pressed.
             canvas_KeyDown(app, kDigit1 + pick(random, 9), 0);
         }},
        {"fill",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             if (app.store.itemList.count() > 0)
                 click(app, cellMiddle(app, pick(random, app.store.itemList.count())));
             canvas_KeyDown(app, kDigit1 + pick(random, 7), kCtrl);
         }},
        {"project information",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             programInfoOpened(app);
             ProgramTexts texts{app.store.projectName, app.store.projectDescription};
             // Changes one text and keeps the other. The name has nine possible values and may
             // come out the same, which is no step; the description grows each time.
             if (random() % 2)
                 texts.name = "Plan " + std::to_string(pick(random, 9));
             else
                 texts.description += "mer\r\n";
             programInfoClosed(app, texts);
         }},
        {"compress", [](Run& r, std::mt19937&) { compress_Click(r.app()); }},
        // Several cells at once.
        {"rubber band",
         [](Run& r, std::mt19937& random) {
             // A drag begun on a cell would take hold of it, so the start must be empty. The end
             // lies up to 100 to the left or 99 to the right, and up to 80 above or 79 below.
             App& app = r.app();
             const Point from = emptyPlace(random, app);
             drag(app, from,
                  {from.x + static_cast<float>(pick(random, 200) - 100),
                   from.y + static_cast<float>(pick(random, 160) - 80)});
         }},
        {"ctrl+click",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             if (app.store.itemList.count() > 0)
                 click(app, cellMiddle(app, pick(random, app.store.itemList.count())), kCtrl);
         }},
        {"select all", [](Run& r, std::mt19937&) { selectAllCells(r.app()); }},
        {"group drop",
         [](Run& r, std::mt19937& random) {
             App& app = r.app();
             // Uses the selection left by earlier commands and grabs one of its cells. The offset
             // runs from -199.5 to 99.5 across and -130 to 69 down, leaning left and up so that
             // groups often pass the board's corner.
             const std::vector<int> cells = selectedCells(app.state);
             if (cells.empty())
                 return;
             const Point from = cellMiddle(
                 app, cells[static_cast<size_t>(pick(random, static_cast<int>(cells.size())))]);
             drag(app, from,
                  {from.x + static_cast<float>(pick(random, 300) - 200) + 0.5f,
                   from.y + static_cast<float>(pick(random, 200) - 130)});
         }},
        {"style the selection",
         [](Run& r, std::mt19937& random) {
             // No click comes first, unlike in the colour and fill commands, so the key meets
             // whatever selection earlier commands left, perhaps several cells or none.
             canvas_KeyDown(r.app(), kDigit1 + pick(random, 7), random() % 2 ? kCtrl : 0);
         }},
        {"delete the selection",
         [](Run& r, std::mt19937&) {
             r.t.toolkit.answers = {Answer::Yes};
             canvas_KeyDown(r.app(), kDelete, 0);
         }},
        // The clipboard.
        {"copy", [](Run& r, std::mt19937&) { copyMethods(r.app()); }},
        {"cut", [](Run& r, std::mt19937&) { cutMethods(r.app()); }},
        {"paste",
         [](Run& r, std::mt19937& random) {
             if (tooBigToCopyFrom(r.app()))
                 return;
             canvas_MouseMove(r.app(), 0, 0, static_cast<float>(pick(random, 300)),
                              static_cast<float>(pick(random, 200)));
             pasteMethods(r.app());
         }},
        {"duplicate",
         [](Run& r, std::mt19937&) {
             if (!tooBigToCopyFrom(r.app()))
                 duplicateMethods(r.app());
         }},
        {"save",
         [](Run& r, std::mt19937&) { writeProjectFile(r.app(), "plan.vlp", r.t.folder()); }},
    };
    return table;
}

} // namespace

// Checks the history against a simple model: a list of whole file texts and an index into it.
// Commands append to the list, undo and redo only move the index, and after each the program's
// file must equal the text at the index.
class UndoPropertyTest : public QObject {
    Q_OBJECT
private slots:
    // Each seed is a row of its own, so a failure names its seed and that run can be repeated
    // alone.
    void undoAndRedoGiveTheFilesBack_data() {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 16; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    void undoAndRedoGiveTheFilesBack() {
        QFETCH(unsigned, seed);
        // This one generator decides both which command comes next and what the command does.
        std::mt19937 random(seed);
        Run r;
        App& app = r.app();
        EditHistory& history = *editHistory(app);
        // states[k]: the file after k steps; at is the step the document stands at.
        std::vector<std::string> states{r.file()};
        size_t at = 0;
        // The step of the last save; kNone once that step is undone and overwritten.
        constexpr size_t kNone = std::numeric_limits<size_t>::max();
        size_t saved = 0;
        // The user action ends when this lambda returns, so the checks on the file and the history
        // stand after the call, outside the action.
        const auto act = [&](const std::function<void()>& action) {
            const UserAction userAction(app);
            action();
        };
        // No index ever equals kNone, so once the saved step is lost the flag must be false at
        // every step.
        const auto checkSavedFlag = [&](const std::string& where) {
            QVERIFY2(app.state.isSaved == (saved == at), where.c_str());
        };

        for (int step = 0; step < 400; ++step) {
            // Of ten rolls, 0 and 1 undo, 2 redoes and 3 to 9 run a command, so the history grows
            // faster than it is taken back.
            const int roll = pick(random, 10);
            const std::string where = "step " + std::to_string(step);
            // With nothing to take back or do again, nothing changes, the saved flag neither.
            if (roll < 2) {
                // Noted before the action, as the index changes after it. The undo is called at
                // step 0 too, where the file must stay as it is.
                const bool moves = at > 0;
                act([&] { undoLastStep(app); });
                at -= moves ? 1 : 0;
                QVERIFY2(r.file() == states[at], (where + ": undo").c_str());
                if (moves)
                    checkSavedFlag(where + ": undo");
                continue;
            }
            if (roll < 3) {
                // The last index is states.size() - 1, so a step can be done again only while at +
                // 1 is below the size.
                const bool moves = at + 1 < states.size();
                act([&] { redoNextStep(app); });
                at += moves ? 1 : 0;
                QVERIFY2(r.file() == states[at], (where + ": redo").c_str());
                if (moves)
                    checkSavedFlag(where + ": redo");
                continue;
            }
            const NamedCommand& command =
                commands()[static_cast<size_t>(pick(random, static_cast<int>(commands().size())))];
            const std::string what = where + ": " + command.name;
            act([&] { command.run(r, random); });
            const std::string after = r.file();
            // Only a changed file counts as a step. Commands that merely select, copy or save
            // leave the model where it stands.
            if (after != states[at]) {
                // A change after undoing drops the steps that could be redone. With six states and
                // at 2, the list is cut to three, the new text becomes the fourth, and at becomes
                // 3.
                states.resize(at + 1);
                states.push_back(after);
                ++at;
                // Compared after at has moved on: going from step 2 to 3, a save at 3 or 4 was on
                // the dropped branch and is lost, while one at 2 can still be reached by undo.
                if (saved != kNone && saved >= at)
                    saved = kNone;
                QVERIFY2(!app.state.isSaved, what.c_str());
                // Taken back and done again at once, the step gives the same bytes.
                act([&] { undoLastStep(app); });
                QVERIFY2(r.file() == states[at - 1], (what + ", undone").c_str());
                // The redo also puts the document back at step at, which the rest of the loop
                // relies on.
                act([&] { redoNextStep(app); });
                QVERIFY2(r.file() == after, (what + ", redone").c_str());
            }
            // A save moves no step. Made after some undos, it marks the step the document stands
            // at and leaves the later ones to be redone.
            if (std::string(command.name) == "save") {
                saved = at;
                checkSavedFlag(what);
            }
            // Checked after commands that changed nothing as well: these must leave the steps
            // waiting to be redone in place.
            QCOMPARE(history.canUndo(), at > 0);
            QCOMPARE(history.canRedo(), at + 1 < states.size());
        }

        // The loop goes by what the history itself can undo. Had it let go of its oldest steps, it
        // would stop early and the file would differ from the first state.
        while (history.canUndo())
            act([&] { undoLastStep(app); });
        QVERIFY(r.file() == states.front());
        at = 0;
        // Expects the saved flag only if the last save still stands at step 0, either the starting
        // one or a later one made there.
        checkSavedFlag("all undone");
        while (history.canRedo())
            act([&] { redoNextStep(app); });
        QVERIFY(r.file() == states.back());
        // The index is set to the last state by hand, as these loops do not count their steps, and
        // the flag check reads it.
        at = states.size() - 1;
        checkSavedFlag("all redone");
    }
};

VIRLO_TEST(UndoPropertyTest)
#include "undo_property_test.moc"
