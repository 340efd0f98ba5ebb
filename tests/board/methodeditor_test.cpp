/*
 * Checks the method editor's work on the board without its window: opening, the texts it shows,
 * accepting and closing. acceptMethod takes a cell index, or -1 for a new method, and returns an
 * error text when it refuses; no value means the texts were written, so success is tested as
 * !acceptMethod. Accepting can touch the item record, the procedure kept apart from it, the names
 * in linkList and the isSaved flag. A new cell has a placeholder box until methodEditorClosed is
 * told that something was accepted and draws the board.
 */
#include <QTest>

#include "board/gestures.h"
#include "board/methodeditor.h"
#include "core/records.h"
#include "editfixture.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;
using test::addCell;
using test::addLinkRecord;
using test::cellField;
using test::Snapshot;

namespace {

// Cells Alpha, Beta and Gamma with their procedures, and links among them and to a name that
// only begins like Alpha.
struct Board {
    // The link order matters to the tests: 0 Alpha to Gamma, 1 Gamma to Alpha, 2 Beta to Gamma, 3
    // Alphabet to Beta. isSaved is set last so that a change clearing it can be seen.
    Board() {
        t.start();
        addCell(app(), "Alpha", 20, 20, kWhite, 0, "la");
        addCell(app(), "Beta", 80, 20, 65535, 3, "lb");
        addCell(app(), "Gamma", 140, 20, kWhite, 0, "lc");
        addLinkRecord(app(), "Alpha", "Gamma");
        addLinkRecord(app(), "Gamma", "Alpha");
        addLinkRecord(app(), "Beta", "Gamma");
        addLinkRecord(app(), "Alphabet", "Beta");
        app().state.isSaved = true;
    }
    App& app() { return *t.app; }
    State& state() { return t.app->state; }
    Store& store() { return t.app->store; }
    test::TestApp t;
};


} // namespace

class MethodEditorTest : public QObject {
    Q_OBJECT
private slots:
    // The message is compared to the letter, so each row also settles which tag is named, not just
    // that the text is refused.
    void refusedTextsWriteNothing_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("message");
        const QString noName = "Feil: Metoden må ha et navn!";
        const QString taken = "Feil:Navnet eksisterer allerede! Bytt navn...";
        QTest::newRow("new, empty name") << -1 << ""
                                         << "s" << noName;
        QTest::newRow("edit, empty name") << 1 << ""
                                          << "s" << noName;
        QTest::newRow("new, existing name") << -1 << "Alpha"
                                            << "" << taken;
        // Gamma is the last cell, so the search for a taken name must go through the whole list.
        QTest::newRow("new, name of a later cell") << -1 << "Gamma"
                                                   << "" << taken;
        QTest::newRow("name holds a closing tag")
            << 1 << "a</methodName>b"
            << ""
            << "Feil: Navn og oppsummering kan ikke inneholde '</methodName>'!";
        QTest::newRow("summary holds an opening tag")
            << -1 << "Delta"
            << "rød <cellColor>"
            << "Feil: Navn og oppsummering kan ikke inneholde '<cellColor>'!";
        QTest::newRow("name holds a link tag")
            << 0 << "x<linkTarget>"
            << ""
            << "Feil: Navn og oppsummering kan ikke inneholde '<linkTarget>'!";
        // The file's own marks: a method element ended inside its name reads back as a method
        // with neither name nor summary.
        const QString holds = "Feil: Navn og oppsummering kan ikke inneholde '%1'!";
        QTest::newRow("name ends the method element") << -1 << "Um</userMethod>X"
                                                      << "" << holds.arg("</userMethod>");
        QTest::newRow("summary starts a link element")
            << 2 << "Gamma"
            << "se <userLink>" << holds.arg("<userLink>");
        // The next row shows that "<longDescription" is refused even without its bracket. Here
        // both marks fit, and the message must name the longer one.
        QTest::newRow("name starts the long description") << -1 << "a<longDescription>b"
                                                          << "" << holds.arg("<longDescription>");
        QTest::newRow("long description's start without its end")
            << -1 << "a<longDescriptionb"
            << "" << holds.arg("<longDescription");
        QTest::newRow("summary ends the long description")
            << 0 << "Alpha"
            << "x</longDescription>" << holds.arg("</longDescription>");
        QTest::newRow("name holds a header tag") << -1 << "</fontName>"
                                                 << "" << holds.arg("</fontName>");
        QTest::newRow("first of two marks") << -1 << "<projectName></userLink>"
                                            << "" << holds.arg("<projectName>");
    }
    void refusedTextsWriteNothing() {
        QFETCH(int, cell);
        QFETCH(QString, name);
        QFETCH(QString, summary);
        QFETCH(QString, message);
        Board b;
        // Taken before the call and compared last, so a refusal that had already written part of
        // the change would fail.
        const Snapshot before(b.app());
        auto error = acceptMethod(b.app(), cell, {name.toStdString(), summary.toStdString(), "p"});
        // Must come before *error: a failing QVERIFY returns, so an empty optional is not
        // dereferenced.
        QVERIFY(error);
        QCOMPARE(QString::fromStdString(*error), message);
        QCOMPARE(b.t.toolkit.beeps, 1);
        QVERIFY(Snapshot(b.app()) == before);
    }

    // Names are compared with case, and a name of spaces is a name.
    void newNamesDifferingFromAllAreTaken() {
        Board b;
        // "Alpha " passes beside Alpha, so names are not trimmed before comparing. Three cells and
        // four new ones give the 7 below.
        for (const char* name : {"alpha", "ALPHA", " ", "Alpha "})
            QVERIFY2(!acceptMethod(b.app(), -1, {name, "", ""}), name);
        QCOMPARE(b.store().itemList.count(), 7);
        QCOMPARE(cellField(b.app(), 3, "methodName"), "alpha");
        QCOMPARE(b.t.toolkit.beeps, 0);
    }

    // Texts that only resemble the file's tags, and the procedure, which may hold anything.
    void textsLikeTagsAreTaken_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("no closing bracket") << "<userMethod";
        QTest::newRow("no opening bracket") << "userLink>";
        QTest::newRow("space inside") << "< projectName>";
        QTest::newRow("other case") << "<UserMethod></ProjectName>";
        // Holds "<fontName" but not "<fontName>": this header tag has to match with its bracket,
        // unlike "<longDescription" above.
        QTest::newRow("longer tag") << "<fontNames>";
        QTest::newRow("lone brackets") << "a < b > c <>";
    }
    void textsLikeTagsAreTaken() {
        QFETCH(QString, text);
        Board b;
        const std::string t = text.toStdString();
        // The text goes into both name and summary, since both are searched. The procedure holds
        // real tags, which must not cause a refusal.
        QVERIFY(!acceptMethod(b.app(), -1, {t, t, "</userMethod><longDescription>"}));
        QCOMPARE(cellField(b.app(), 3, "methodName"), t);
        QCOMPARE(cellField(b.app(), 3, "shortDescription"), t);
        QCOMPARE(b.t.toolkit.beeps, 0);
    }

    void newMethodAtThePointerInTheCurrentLook() {
        Board b;
        // The new cell lands at the last pointer position, rounded to whole units: 120.4 becomes
        // 120 and 80.6 becomes 81.
        canvas_MouseMove(b.app(), 0, 0, 120.4f, 80.6f);
        b.state().currentColor = 255;
        b.state().currentFillStyle = 5;
        QVERIFY(!acceptMethod(b.app(), -1, {"Delta", "Gjør noe", "linje 1\r\nlinje 2"}));
        QCOMPARE(b.store().itemList.count(), 4);
        // Numbers are stored with a leading space where a minus sign would stand, so "120" without
        // it would not match.
        QCOMPARE(b.store().itemList.line(3),
                 makeItemRecord({" 120", " 81", "Delta", "Gjør noe", " 255", " 5"}));
        QCOMPARE(b.store().sizeList.line(3), std::string(kPlainBoxPlaceholder));
        QCOMPARE(b.store().getLongDescription(3), "linje 1\r\nlinje 2");
        QCOMPARE(b.store().linkList.count(), 4);
        QVERIFY(!b.state().isSaved);
    }

    void editKeepsPositionAndLookAsText() {
        Board b;
        // A fraction and a negative value would expose rounding or reformatting: the position text
        // has to come back unchanged, whereas a new method's position is rounded.
        b.store().itemList.replace(
            1, makeItemRecord({" 120.5", "-3.25", "Beta", "gammel", " 65535", " 3"}));
        const std::string box = b.store().sizeList.line(1);
        // Keeping the name Beta is not refused, since an edit is not held against the existing
        // names.
        QVERIFY(!acceptMethod(b.app(), 1, {"Beta", "ny", "ny fremgangsmåte"}));
        QCOMPARE(b.store().itemList.line(1),
                 makeItemRecord({" 120.5", "-3.25", "Beta", "ny", " 65535", " 3"}));
        QCOMPARE(b.store().getLongDescription(1), "ny fremgangsmåte");
        QCOMPARE(b.store().getLongDescription(0), "la");
        QCOMPARE(b.store().getLongDescription(2), "lc");
        QCOMPARE(b.store().sizeList.line(1), box);
        QCOMPARE(b.store().itemList.count(), 3);
        QVERIFY(!b.state().isSaved);
    }

    void renameCarriesTheLinks() {
        Board b;
        // A link as a file brings it, with the white space of its element around it.
        b.store().linkList.replace(2, "\r\n\t" + makeLinkRecord("Beta", "Alpha") + "\r\n");
        // A link from Alpha to itself has to change at both ends. The box line appended after it
        // keeps linkSizeList in step with linkList.
        b.store().linkList.append(makeLinkRecord("Alpha", "Alpha"));
        b.store().linkSizeList.append(std::string(kPlainBoxPlaceholder));
        // Link 3 starts at Alphabet. Replacing the bare text Alpha would turn it into Deltabet, so
        // names have to match whole.
        const std::string others = b.store().linkList.line(3);
        QVERIFY(!acceptMethod(b.app(), 0, {"Delta", "", ""}));
        QCOMPARE(b.store().linkList.line(0), makeLinkRecord("Delta", "Gamma"));
        QCOMPARE(b.store().linkList.line(1), makeLinkRecord("Gamma", "Delta"));
        QCOMPARE(b.store().linkList.line(2), "\r\n\t" + makeLinkRecord("Beta", "Delta") + "\r\n");
        QCOMPARE(b.store().linkList.line(3), others);
        QCOMPARE(b.store().linkList.line(4), makeLinkRecord("Delta", "Delta"));
        QCOMPARE(cellField(b.app(), 0, "methodName"), "Delta");
    }

    // Renaming is not checked against the other names; afterwards two cells carry one.
    void renameToAnExistingNameIsTaken() {
        Board b;
        QVERIFY(!acceptMethod(b.app(), 0, {"Beta", "", "la"}));
        QCOMPARE(cellField(b.app(), 0, "methodName"), "Beta");
        QCOMPARE(cellField(b.app(), 1, "methodName"), "Beta");
        // Link 0 now reads the same as link 2, Beta to Gamma, so its text no longer tells the two
        // cells apart.
        QCOMPARE(b.store().linkList.line(0), makeLinkRecord("Beta", "Gamma"));
        QCOMPARE(b.t.toolkit.beeps, 0);
    }

    void editorOpensInTheModeOfTheSelection() {
        Board b;
        QCOMPARE(editedCell(b.app()), -1);
        QCOMPARE(methodEditorTitle(-1), "Legg til ny metode");
        const MethodTexts none = methodTextsOf(b.app(), -1);
        QVERIFY(none.name.empty() && none.summary.empty() && none.procedure.empty());

        b.store().itemList.replace(2, makeItemRecord({" 1", " 1", "Gamma", "sum", " 0", " 0"}));
        b.state().selectedCell = 2;
        QCOMPARE(editedCell(b.app()), 2);
        QCOMPARE(methodEditorTitle(2), "Redigere metode");
        const MethodTexts gamma = methodTextsOf(b.app(), 2);
        QCOMPARE(gamma.name, "Gamma");
        QCOMPARE(gamma.summary, "sum");
        QCOMPARE(gamma.procedure, "lc");

        // A cell whose record equals an earlier one shows its own procedure.
        b.store().itemList.replace(1, b.store().itemList.line(2));
        // Records 1 and 2 are now the same text, so the procedure has to be found by index; a
        // search for the record would give lb for both.
        QCOMPARE(methodTextsOf(b.app(), 2).procedure, "lc");
        QCOMPARE(methodTextsOf(b.app(), 1).procedure, "lb");

        // With three cells the last index is 2. An index past the end falls back to -1, the mode
        // for a new method.
        b.state().selectedCell = 3; // names no cell
        QCOMPARE(editedCell(b.app()), -1);
    }

    void doubleClickOpensTheEditorWithTheMainWindowDisabled() {
        Board b;
        int opened = 0;
        bool enabledWhenOpened = true;
        // Reading the flag inside the callback shows that the main window is disabled before the
        // editor opens, not after. enabledWhenOpened starts as true, so a callback that is not run
        // cannot pass for a disabled window.
        b.app().windows.openMethodEditor = [&] {
            ++opened;
            enabledWhenOpened = b.t.toolkit.enabled;
        };
        b.state().selectedCell = 1;
        canvas_DblClick(b.app());
        QCOMPARE(opened, 1);
        QVERIFY(!enabledWhenOpened);
        QVERIFY(!b.t.toolkit.enabled);

        // Without an editor the main window stays usable.
        b.t.toolkit.enabled = true;
        // With no callback set, no editor would open and later close to enable the window again,
        // so the double click must not disable it.
        b.app().windows = {};
        canvas_DblClick(b.app());
        QVERIFY(b.t.toolkit.enabled);
    }

    void closingGivesTheBoardBackAndDrawsWhatWasAccepted() {
        Board b;
        // Disabling by hand stands in for an open editor. Closing with false gives back input and
        // focus but draws nothing.
        b.t.toolkit.enabled = false;
        methodEditorClosed(b.app(), false);
        QVERIFY(b.t.toolkit.enabled);
        QCOMPARE(b.t.toolkit.focusCount, 1);
        QVERIFY(b.app().canvas.displayList().empty());

        b.t.toolkit.enabled = false;
        QVERIFY(!acceptMethod(b.app(), -1, {"Delta", "", ""}));
        methodEditorClosed(b.app(), true);
        QVERIFY(b.t.toolkit.enabled);
        QCOMPARE(b.t.toolkit.focusCount, 2);
        // Drawing on close replaces the new cell's placeholder with a real box, which links need
        // for their end points.
        QVERIFY(b.store().sizeList.line(3) != std::string(kPlainBoxPlaceholder));
        QVERIFY(!b.app().canvas.displayList().empty());
    }
};

VIRLO_TEST(MethodEditorTest)
#include "methodeditor_test.moc"
