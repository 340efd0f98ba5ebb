/*
 * Sends keys to the canvas handlers and checks what they do to the state, the store, the dialogs
 * and the painting. canvas_KeyDown takes key codes with a shift mask for deleting, repainting,
 * colours and fill styles, while canvas_KeyPress takes characters for the action key and the zoom.
 * A test sets up a Board, chooses a selection, sends the key and reads the outcome. An answer to a
 * question must be queued before the key is sent, because the question is asked during that call.
 * Snapshots compare whole boards where a key should change nothing, or change as much as its menu
 * item does.
 */
#include <QTest>
#include <array>

#include "board/keys.h"
#include "board/stylekeys.h"
#include "core/records.h"
#include "editfixture.h"
#include "platform/inputcodes.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;
using test::addCell;
using test::addLinkRecord;
using test::cellField;
using test::paintedFills;
using test::Snapshot;

namespace {

// Cells A, B, C in a row with their procedures "la", "lb", "lc", and the links A→B, B→C, C→A.
struct Board {
    // The indexes follow the order of adding: cells A, B, C are 0, 1, 2, and so are the links A→B,
    // B→C, C→A. C is yellow so that its own colour can be told from the white painted beneath a
    // pattern. isSaved is set last, so a test that finds it false knows that the key cleared it.
    Board() {
        t.start();
        addCell(app(), "A", 20, 20, kWhite, 0, "la");
        addCell(app(), "B", 80, 20, kWhite, 0, "lb");
        addCell(app(), "C", 140, 20, 65535, 0, "lc");
        addLinkRecord(app(), "A", "B", 46, 25, 79, 25);
        addLinkRecord(app(), "B", "C", 106, 25, 139, 25);
        addLinkRecord(app(), "C", "A", 165, 31, 46, 31);
        app().state.isSaved = true;
    }
    App& app() { return *t.app; }
    State& state() { return t.app->state; }
    Store& store() { return t.app->store; }
    test::TestApp t;
};

// The menu items' named entry points, in the order of the style key table.
using Command = void (*)(App&);
// The position is the only tie between a function here and its key: nine colours first, then seven
// fill styles. An entry out of order would be compared with the wrong key.
const std::array<Command, 16> kMenuItems = {
    setColorMenu1_Click, setColorMenu2_Click, setColorMenu3_Click, setColorMenu4_Click,
    setColorMenu5_Click, setColorMenu6_Click, setColorMenu7_Click, setColorMenu8_Click,
    setColorMenu9_Click, setFillMenu1_Click,  setFillMenu2_Click,  settFillMenu3_Click,
    setFillMenu4_Click,  setFillMenu5_Click,  setFillMenu6_Click,  setFillMenu7_Click};

} // namespace

class KeysTest : public QObject {
    Q_OBJECT
private slots:
    // Cell 1 is B. After the removal C moves down to index 1, and its description must move with
    // it, both as getLongDescription returns it and as the longDescription tag in the item record.
    // Of the three links two name B, so C→A alone remains, and linkSizeList must shrink in step
    // with linkList.
    void deleteCellAnsweredYes() {
        Board b;
        b.state().selectedCell = 1;
        b.t.toolkit.answers = {Answer::Yes};
        canvas_KeyDown(b.app(), kDelete, 0);

        QCOMPARE(b.t.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& m = b.t.toolkit.messages[0];
        QCOMPARE(m.text, "Er du sikker på at du vil slette 'B'?");
        QCOMPARE(m.title, "Bekreft sletting");
        QCOMPARE(m.icon, MessageIcon::Exclamation);
        QCOMPARE(m.buttons, MessageButtons::YesNo);

        QCOMPARE(b.store().itemList.count(), 2);
        QCOMPARE(b.store().sizeList.count(), 2);
        QCOMPARE(cellField(b.app(), 0, "methodName"), "A");
        QCOMPARE(cellField(b.app(), 1, "methodName"), "C");
        QCOMPARE(b.store().getLongDescription(0), "la");
        QCOMPARE(b.store().getLongDescription(1), "lc");
        QCOMPARE(getTagValue(b.store(), b.store().itemList.line(1), "longDescription"), "lc");
        QCOMPARE(b.state().selectedCell, -1);
        QVERIFY(!b.state().isSaved);
        // The redraw has dropped the links that named B.
        QCOMPARE(b.store().linkList.count(), 1);
        QCOMPARE(b.store().linkList.line(0), makeLinkRecord("C", "A"));
        QCOMPARE(b.store().linkSizeList.count(), 1);
    }

    void deleteLinkAnsweredYes() {
        Board b;
        b.state().selectedLink = 1;
        b.t.toolkit.answers = {Answer::Yes};
        canvas_KeyDown(b.app(), kDelete, 0);
        QCOMPARE(b.t.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& m = b.t.toolkit.messages[0];
        QCOMPARE(m.text, "Er du sikker på at du vil slette koblingen mellom 'B' og 'C'?");
        QCOMPARE(m.title, "Bekreft sletting");
        QCOMPARE(m.icon, MessageIcon::Exclamation);
        QCOMPARE(m.buttons, MessageButtons::YesNo);
        QCOMPARE(b.store().linkList.count(), 2);
        QCOMPARE(b.store().linkList.line(0), makeLinkRecord("A", "B"));
        QCOMPARE(b.store().linkList.line(1), makeLinkRecord("C", "A"));
        QCOMPARE(b.store().linkSizeList.count(), 2);
        QCOMPARE(b.store().itemList.count(), 3);
        QCOMPARE(b.state().selectedLink, -1);
        QVERIFY(!b.state().isSaved);

        // The deletion cleared the selection, so a second Delete must neither ask again nor remove
        // the link that moved into index 1.
        canvas_KeyDown(b.app(), kDelete, 0);
        QCOMPARE(b.t.toolkit.messages.size(), size_t{1});
        QCOMPARE(b.store().linkList.count(), 2);
    }

    // Each row selects one kind of thing and leaves the other at -1, so both questions are tried.
    // The selection must survive a No.
    void deleteAnsweredNoChangesNothing_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("link");
        QTest::newRow("cell") << 0 << -1;
        QTest::newRow("link") << -1 << 2;
    }
    void deleteAnsweredNoChangesNothing() {
        QFETCH(int, cell);
        QFETCH(int, link);
        Board b;
        b.state().selectedCell = cell;
        b.state().selectedLink = link;
        const Snapshot before(b.app());
        b.t.toolkit.answers = {Answer::No};
        canvas_KeyDown(b.app(), kDelete, 0);
        QCOMPARE(b.t.toolkit.messages.size(), size_t{1});
        QVERIFY(Snapshot(b.app()) == before);
        QCOMPARE(b.state().selectedCell, cell);
        QCOMPARE(b.state().selectedLink, link);
    }

    // The first Delete has nothing selected. The second has link 3 selected, while three links
    // have the indexes 0 to 2, so the handler must check the upper bound as well as -1.
    void deleteAsksNothingWithoutASelection() {
        Board b;
        const Snapshot before(b.app());
        canvas_KeyDown(b.app(), kDelete, 0);
        // A link selection left beyond the list after emptied links were removed.
        b.state().selectedLink = 3;
        canvas_KeyDown(b.app(), kDelete, 0);
        QVERIFY(b.t.toolkit.messages.empty());
        QVERIFY(Snapshot(b.app()) == before);
    }

    // Removing C straight from the store leaves B→C and C→A behind until F5 repaints, after which
    // A→B is left. Dropping them this way does not mark the board as unsaved.
    void f5RepaintsTheBoard() {
        Board b;
        b.store().removeMethod(2);
        canvas_KeyDown(b.app(), kF5, 0);
        QVERIFY(!b.app().canvas.displayList().empty());
        // The links of the removed cell go with the repaint.
        QCOMPARE(b.store().linkList.count(), 1);
        QVERIFY(b.state().isSaved);
    }

    void colourKeys_data() {
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("color");
        const int colors[] = {12632256, 8421504,  16711680, 65280,   16776960,
                              255,      16711935, 65535,    16777215};
        for (int d = 1; d <= 9; ++d)
            QTest::newRow(qPrintable(QString::number(d))) << d << colors[d - 1];
    }
    // The digit's key code is 48 plus the digit, so 3 is sent as 51. The colour starts at 1, which
    // no row expects, so a key that did nothing would be noticed. B is selected, and A must keep
    // its white.
    void colourKeys() {
        QFETCH(int, digit);
        QFETCH(int, color);
        Board b;
        b.state().currentColor = 1;
        b.state().selectedCell = 1;
        // The length of the display list before the key marks where new painting begins, so
        // paintedFills returns what this key painted.
        const size_t drawn = b.app().canvas.displayList().size();
        canvas_KeyDown(b.app(), 48 + digit, 0);
        QCOMPARE(b.state().currentColor, color);
        QCOMPARE(cellField(b.app(), 1, "cellColor"), numberText(color));
        QCOMPARE(cellField(b.app(), 0, "cellColor"), numberText(kWhite));
        QVERIFY(!b.state().isSaved);
        // The cell is painted again in its new colour.
        const std::vector<Fill> fills = paintedFills(b.app(), drawn);
        QCOMPARE(fills.size(), size_t{1});
        QCOMPARE(fills[0].color, color);
    }

    // The number is stored with a space in front, as numberText writes it. The text is spelled out
    // here because the other colour tests build their expectation with numberText and would follow
    // a change in it.
    void key3WritesBlueWithALeadingSpace() {
        Board b;
        b.state().selectedCell = 0;
        canvas_KeyDown(b.app(), 51, 0);
        QCOMPARE(cellField(b.app(), 0, "cellColor"), " 16711680");
    }

    void colourKeyWithoutSelectionOnlySetsTheColour() {
        Board b;
        Snapshot before(b.app());
        canvas_KeyDown(b.app(), 54, 0);
        QCOMPARE(b.state().currentColor, 255);
        before.color = 255;
        QVERIFY(Snapshot(b.app()) == before);
        QVERIFY(b.app().canvas.displayList().empty());
    }

    // The digits and styles part at the first key: Ctrl+1 gives 0, while Ctrl+2 to Ctrl+7 give
    // their own number. Style 1 has no key, which makes it a usable starting value in the test
    // below.
    void fillKeys_data() {
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("fill");
        const int fills[] = {0, 2, 3, 4, 5, 6, 7};
        for (int d = 1; d <= 7; ++d)
            QTest::newRow(qPrintable("Ctrl+" + QString::number(d))) << d << fills[d - 1];
    }
    void fillKeys() {
        QFETCH(int, digit);
        QFETCH(int, fill);
        Board b;
        b.state().currentFillStyle = 1;
        b.state().selectedCell = 2; // yellow
        const size_t drawn = b.app().canvas.displayList().size();
        canvas_KeyDown(b.app(), 48 + digit, kCtrl);
        QCOMPARE(b.state().currentFillStyle, fill);
        QCOMPARE(cellField(b.app(), 2, "cellFillStyle"), numberText(fill));
        QCOMPARE(cellField(b.app(), 2, "cellColor"), " 65535");
        QVERIFY(!b.state().isSaved);
        // Solid white first, then its own colour with the new pattern.
        const std::vector<Fill> fills = paintedFills(b.app(), drawn);
        // Two fills are expected even for Ctrl+1, where both have pattern 0 and differ in colour.
        // A failed QCOMPARE leaves the test function, so the indexing below is not reached with
        // too few fills.
        QCOMPARE(fills.size(), size_t{2});
        QCOMPARE(fills[0].pattern, 0);
        QCOMPARE(fills[0].color, kWhite);
        QCOMPARE(fills[1].pattern, fill);
        QCOMPARE(fills[1].color, 65535);
    }

    void fillKeyWithoutSelectionOnlySetsTheStyle() {
        Board b;
        Snapshot before(b.app());
        canvas_KeyDown(b.app(), 53, kCtrl);
        QCOMPARE(b.state().currentFillStyle, 5);
        before.fill = 5;
        QVERIFY(Snapshot(b.app()) == before);
    }

    // Colours take a digit without modifiers and fill styles take Ctrl alone, up to 7. The keypad
    // digits have codes of their own, 97 for 1 where the top row has 49, and are not treated as
    // digits.
    void keysThatDoNothing_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        QTest::newRow("Ctrl+8") << 56 << kCtrl;
        QTest::newRow("Ctrl+9") << 57 << kCtrl;
        QTest::newRow("Shift+1") << 49 << kShift;
        QTest::newRow("Alt+1") << 49 << kAlt;
        QTest::newRow("Ctrl+Shift+1") << 49 << (kCtrl | kShift);
        QTest::newRow("Ctrl+Alt+1") << 49 << (kCtrl | kAlt);
        QTest::newRow("0") << 48 << 0;
        QTest::newRow("Ctrl+0") << 48 << kCtrl;
        QTest::newRow("keypad 1") << 97 << 0;
        QTest::newRow("keypad 9") << 105 << 0;
        QTest::newRow("Ctrl+keypad 5") << 101 << kCtrl;
    }
    void keysThatDoNothing() {
        QFETCH(int, code);
        QFETCH(int, shift);
        Board b;
        b.state().selectedCell = 0;
        const Snapshot before(b.app());
        canvas_KeyDown(b.app(), code, shift);
        QVERIFY(Snapshot(b.app()) == before);
        QVERIFY(b.t.toolkit.messages.empty());
        QVERIFY(b.app().canvas.displayList().empty());
    }

    // Each menu item has exactly the effect of its key.
    void menuItemsEqualTheirKeys_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        const auto keys = styleKeys();
        // This comparison also guards the loop's result: with unequal sizes it returns before
        // adding rows, so no row can index past kMenuItems.
        QCOMPARE(keys.size(), kMenuItems.size());
        for (size_t k = 0; k < keys.size(); ++k)
            QTest::newRow(keys[k].menuItem)
                << static_cast<int>(k) << keys[k].keyCode() << keys[k].shift();
    }
    void menuItemsEqualTheirKeys() {
        QFETCH(int, item);
        QFETCH(int, code);
        QFETCH(int, shift);
        Board byMenu, byKey;
        byMenu.state().selectedCell = byKey.state().selectedCell = 2;
        kMenuItems[static_cast<size_t>(item)](byMenu.app());
        canvas_KeyDown(byKey.app(), code, shift);
        QVERIFY(Snapshot(byMenu.app()) == Snapshot(byKey.app()));
        // Two boards that were both left untouched would also be equal, so this shows that the
        // menu item did change something.
        QVERIFY(!byMenu.state().isSaved);
        QCOMPARE(byMenu.app().canvas.displayList().size(), byKey.app().canvas.displayList().size());
    }

    void actionKeyOpensTheWindowOfItsCase_data() {
        QTest::addColumn<QString>("actionKey");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("editorOpens");
        QTest::addColumn<int>("infoOpens");
        QTest::newRow("k, nothing selected") << "k" << int('k') << -1 << 1 << 0;
        QTest::newRow("K, nothing selected") << "k" << int('K') << -1 << 1 << 0;
        QTest::newRow("k, cell selected") << "k" << int('k') << 1 << 0 << 1;
        QTest::newRow("K, cell selected") << "k" << int('K') << 1 << 0 << 1;
        QTest::newRow("only the first character") << "Kx" << int('k') << -1 << 1 << 0;
        QTest::newRow("another letter") << "k" << int('j') << -1 << 0 << 0;
        // Code 0 must not match an empty action key, as it could if the end of the string were
        // taken for its first character.
        QTest::newRow("empty action key") << "" << 0 << -1 << 0 << 0;
        // The action key is stored as UTF-8, where ø takes two bytes, but is typed as the single
        // code 0xF8. Matching must therefore go by character, and the next row adds the capital,
        // 0xD8.
        QTest::newRow("ø") << "ø" << 0xF8 << -1 << 1 << 0;
        QTest::newRow("Ø for ø") << "ø" << 0xD8 << 1 << 0 << 1;
    }
    void actionKeyOpensTheWindowOfItsCase() {
        QFETCH(QString, actionKey);
        QFETCH(int, typed);
        QFETCH(int, selected);
        QFETCH(int, editorOpens);
        QFETCH(int, infoOpens);
        Board b;
        b.state().actionKey = actionKey.toStdString();
        b.state().selectedCell = selected;
        int editor = 0, info = 0;
        // The callbacks record whether the main window was enabled at the moment they ran, since
        // it must be disabled before the other window opens. Starting from true makes a callback
        // that never ran fail the check.
        bool enabledWhenOpened = true;
        b.app().windows.openMethodEditor = [&] {
            ++editor;
            enabledWhenOpened = b.t.toolkit.enabled;
        };
        b.app().windows.showMethodInfo = [&] {
            ++info;
            enabledWhenOpened = b.t.toolkit.enabled;
        };
        canvas_KeyPress(b.app(), typed);
        QCOMPARE(editor, editorOpens);
        QCOMPARE(info, infoOpens);
        const bool opened = editorOpens + infoOpens > 0;
        if (opened)
            QVERIFY(!enabledWhenOpened);
        QCOMPARE(b.t.toolkit.enabled, !opened);
    }

    // Until its window exists the action key leaves the main window usable.
    void actionKeyWithoutItsWindowDoesNothing() {
        Board b;
        int info = 0;
        b.app().windows.showMethodInfo = [&] { ++info; };
        canvas_KeyPress(b.app(), 'k');
        QVERIFY(b.t.toolkit.enabled);
        // This removes both callbacks, and the selected cell now calls for the info window instead
        // of the editor. Disabling the main window with nothing opened would leave the user locked
        // out.
        b.app().windows = {};
        b.state().selectedCell = 0;
        canvas_KeyPress(b.app(), 'k');
        QVERIFY(b.t.toolkit.enabled);
        QCOMPARE(info, 0);
    }

    // The steps are 0.5: 2 goes up to 2.5, then down through 2 to 1.5 and on to 1. The last minus
    // is refused with the single beep, and zooming does not count as a change to save.
    void plusAndMinusZoom() {
        Board b;
        QCOMPARE(b.state().zoomFactor, 2.f);
        canvas_KeyPress(b.app(), '+');
        QCOMPARE(b.state().zoomFactor, 2.5f);
        canvas_KeyPress(b.app(), '-');
        canvas_KeyPress(b.app(), '-');
        QCOMPARE(b.state().zoomFactor, 1.5f);
        canvas_KeyPress(b.app(), '-');
        canvas_KeyPress(b.app(), '-');
        QCOMPARE(b.state().zoomFactor, 1.f);
        QCOMPARE(b.t.toolkit.beeps, 1);
        QVERIFY(b.state().isSaved);
    }
};

VIRLO_TEST(KeysTest)
#include "keys_test.moc"
