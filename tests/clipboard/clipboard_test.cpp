/*
 * Runs the copy, cut, paste and duplicate commands on started programs whose toolkit is scripted,
 * so clipboard contents, beeps and messages can be set and read as plain fields. A test builds its
 * own Plan or Board, sets the clipboard or the selection, calls a command and compares the item
 * and link lists, the selection and isSaved with what is expected. The clipboard has two forms
 * here: clipboardText for plain text and the optional clipboardProjectText for the project file
 * format. Pasting is tested through both, and in places directly through pasteProjectText, which
 * takes the text and the target position. Tests of refusals compare a Snapshot taken before the
 * command with one taken after it.
 */
#include <QTest>

#include <algorithm>

#include "board/editfixture.h"
#include "clipboard/clipboard.h"
#include "clipboard/methodstext.h"
#include "export/textsummary.h"
#include "files/projectfile.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;
using namespace virlo::test;

namespace {

// First part of the message for a broken paste; brokenTextsChangeNothing expects it followed by an
// empty line and the specific problem, so the wording must match the program's exactly.
const std::string kBroken = "Utklippstavlen har metoder som ikke kan leses. Ingenting er limt inn.";

// A started program with an unchanged project, its parts at hand.
struct Plan {
    // Members are initialised in the order they are declared, so t exists before started(t) runs,
    // and app is bound before state and store are taken from it. Moving t below the references
    // would break this.
    Plan() : app(started(t)), state(app.state), store(app.store), toolkit(t.toolkit) {}
    // Static because it runs while Plan is still being built. The app pointer is followed after
    // start(), and isSaved is set so that a test can later see a command clear it.
    static App& started(test::TestApp& t) {
        t.start();
        t.app->state.isSaved = true;
        return *t.app;
    }
    // Names in item order, so a comparison also checks that pasted methods come after the ones
    // already there.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int i = 0; i < store.itemList.count(); ++i)
            out.push_back(cellField(app, i, "methodName"));
        return out;
    }
    std::vector<std::string> links() { return store.linkList.lines(); }

    // Owns the program; the four references below point into it and are valid as long as this Plan
    // lives.
    test::TestApp t;
    App& app;
    State& state;
    Store& store;
    test::ScriptedToolkit& toolkit;
};

// Alpha and Beta linked both ways, Gamma used by Alpha; the project description holds the
// file's marks, which a copy's header must carry without harm.
struct Board : Plan {
    Board() {
        store.projectName = "Demo";
        store.projectDescription = "Om <userMethod> og </userMethod>";
        // The order of these calls fixes the indexes the tests use: Alpha is 0, Beta 1 and Gamma
        // 2.
        addCell(app, "Alpha", 20, 20, 65535, 3, "first\r\nsecond");
        addCell(app, "Beta", 80, 40);
        addCell(app, "Gamma", 140, 20, kWhite, 0, "g");
        addLinkRecord(app, "Alpha", "Beta");
        addLinkRecord(app, "Beta", "Alpha");
        addLinkRecord(app, "Alpha", "Gamma");
        // Beta is the main selected cell and Alpha an additional one, against list order, which
        // shows that a copy follows the list and not the selection. Gamma stays outside, so the
        // link from Alpha to Gamma is not an inner one.
        state.selectedCell = 1;
        state.alsoSelectedCells = {0};
        // Set last, so the setup above cannot leave the project marked as changed.
        state.isSaved = true;
    }
};

// One method in the file format, with colour and fill 0. The description goes in exactly as given,
// so a test can place a closing tag inside it, and the trailing line end lets elements be joined
// by plain concatenation.
std::string element(const std::string& name, int x, int y, const std::string& description = "") {
    return "<userMethod>\r\n\t" +
           makeItemRecord({numberText(x), numberText(y), name, "", " 0", " 0"}) +
           "\r\n\t<longDescription>" + description + "</longDescription>\r\n</userMethod>\r\n";
}

std::string linkElement(const std::string& source, const std::string& target) {
    return "<userLink>\r\n\t" + makeLinkRecord(source, target) + "\r\n</userLink>\r\n";
}

} // namespace

class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    // Two programs: what one copies, the other pastes as the same methods and inner links.
    void copyThenPasteIntoAnotherProgram() {
        Board from;
        copyMethods(from.app);
        // The plain text form is the two summaries joined in list order, Alpha before Beta.
        QCOMPARE(from.toolkit.clipboardText,
                 buildMethodText(from.app, 0) + buildMethodText(from.app, 1));
        // A failed QVERIFY leaves the test function, so the optional is known to be filled where
        // it is dereferenced further down.
        QVERIFY(from.toolkit.clipboardProjectText);
        QVERIFY(from.state.isSaved);

        // The copy is the file a plan of just the two methods and their links would be.
        Plan alone;
        // Project name and description are part of the compared file text, so they must be equal
        // here too; the description also puts method tags in the header.
        alone.store.projectName = from.store.projectName;
        alone.store.projectDescription = from.store.projectDescription;
        addCell(alone.app, "Alpha", 20, 20, 65535, 3, "first\r\nsecond");
        addCell(alone.app, "Beta", 80, 40);
        addLinkRecord(alone.app, "Alpha", "Beta");
        addLinkRecord(alone.app, "Beta", "Alpha");
        QCOMPARE(*from.toolkit.clipboardProjectText, projectFileText(alone.app));

        Plan to;
        addCell(to.app, "Other", 0, 0);
        // Set to a value other than -1 so that the check below proves the paste clears the link
        // selection.
        to.state.selectedLink = 0;
        to.state.isSaved = true;
        // The plain text is not handed over, so the paste has to work from the project form alone.
        to.toolkit.clipboardProjectText = from.toolkit.clipboardProjectText;
        // The upper left corner of the pasted group lands here. Alpha at 20, 20 goes to 200, 100,
        // and Beta, which lies 60 right and 20 down from it, goes to 260, 120.
        to.state.newCellX = 200;
        to.state.newCellY = 100;
        pasteMethods(to.app);

        QCOMPARE(to.store.itemList.count(), 3);
        QCOMPARE(to.store.itemList.line(1),
                 makeItemRecord({" 200", " 100", "Alpha", "", " 65535", " 3"}));
        QCOMPARE(to.store.itemList.line(2),
                 makeItemRecord({" 260", " 120", "Beta", "", " 16777215", " 0"}));
        QCOMPARE(to.store.getLongDescription(1), std::string("first\r\nsecond"));
        QCOMPARE(to.store.getLongDescription(2), std::string());
        // The link from Alpha to Gamma is absent, since Gamma was not copied.
        QCOMPARE(to.links(), (std::vector<std::string>{makeLinkRecord("Alpha", "Beta"),
                                                       makeLinkRecord("Beta", "Alpha")}));
        // The last pasted method becomes the main selected cell and the one before it an
        // additional one; the old cell at index 0 is not selected.
        QCOMPARE(to.state.selectedCell, 2);
        QCOMPARE(to.state.alsoSelectedCells, std::vector<int>{1});
        QCOMPARE(to.state.selectedLink, -1);
        QVERIFY(!to.state.isSaved);
        QCOMPARE(to.toolkit.beeps, 0);
        // Drawn: the pasted cells have boxes of their own.
        QVERIFY(to.store.sizeList.line(2) != std::string(kPlainBoxPlaceholder));
    }

    // Names taken in the plan ("A", "A (2)", "B") or earlier in the paste get the lowest free
    // suffix; a name that carries one already counts on from it.
    void clashingNamesGetFreeSuffixes_data() {
        QTest::addColumn<QStringList>("pasted");
        QTest::addColumn<QStringList>("given");
        QTest::newRow("taken once") << QStringList{"B"} << QStringList{"B (2)"};
        // Both "A" and "A (2)" are in the plan, so 3 is the lowest free number.
        QTest::newRow("taken with its (2)") << QStringList{"A"} << QStringList{"A (3)"};
        // The suffix is taken off before counting, so the result is "A (3)" and not "A (2) (2)".
        QTest::newRow("a name carrying (2)") << QStringList{"A (2)"} << QStringList{"A (3)"};
        // "(x)" is not a number, so it belongs to the name: the first "f (x)" is free and the
        // second gets a suffix after the brackets.
        QTest::newRow("no number in the brackets")
            << QStringList{"A (2)", "f (x)", "f (x)"} << QStringList{"A (3)", "f (x)", "f (x) (2)"};
        QTest::newRow("twice in the paste") << QStringList{"C", "C"} << QStringList{"C", "C (2)"};
        QTest::newRow("taken and twice") << QStringList{"A", "A"} << QStringList{"A (3)", "A (4)"};
        // "A (3)" is free and keeps its name. The "A" after it then finds A, 2 and 3 taken and
        // becomes "A (4)", so names given earlier in the same paste must count as taken.
        QTest::newRow("paste takes a suffix first")
            << QStringList{"A (3)", "A"} << QStringList{"A (3)", "A (4)"};
        QTest::newRow("case differs") << QStringList{"b"} << QStringList{"b"};
    }
    void clashingNamesGetFreeSuffixes() {
        QFETCH(QStringList, pasted);
        QFETCH(QStringList, given);
        Plan p;
        addCell(p.app, "A", 0, 0);
        addCell(p.app, "A (2)", 0, 30);
        addCell(p.app, "B", 0, 60);
        std::string text;
        for (const QString& name : pasted)
            text += element(name.toStdString(), 0, 0);
        // Calls the paste step directly with a text and a position, without the clipboard.
        QCOMPARE(pasteProjectText(p.app, text, 10, 10), PasteOutcome::Pasted);
        // Methods already in the plan keep their names; the pasted ones follow in the order of the
        // text.
        std::vector<std::string> expected = {"A", "A (2)", "B"};
        for (const QString& name : given)
            expected.push_back(name.toStdString());
        QCOMPARE(p.names(), expected);
    }

    // Inner links follow the new names (the later of two equal names), links out of the paste
    // are left out, a link already in the plan is not added twice; the group keeps its shape.
    void linksFollowNamesAndPlacesKeepTheirShape() {
        Plan p;
        addCell(p.app, "A", 0, 0);
        addLinkRecord(p.app, "X", "Y"); // names a missing method until the next redraw
        // The second "B" is written out by hand to have a fractional position and no
        // longDescription element. The links cover an inner pair in both directions, a target "Z"
        // that is not pasted, a link the plan already has and a repeat of the first link.
        const std::string text =
            element("A", 50, 70) + element("B", 80, 60) + element("X", 65, 90) +
            element("Y", 50, 60) + "<userMethod>\r\n\t" +
            makeItemRecord({" 120.5", " 60", "B", "", " 0", " 0"}) + "\r\n</userMethod>\r\n" +
            linkElement("A", "B") + linkElement("B", "A") + linkElement("A", "Z") +
            linkElement("X", "Y") + linkElement("A", "B");
        QCOMPARE(pasteProjectText(p.app, text, 300, 200), PasteOutcome::Pasted);
        // The first pasted "B" is free and keeps its name, so the second becomes "B (2)"; just "A"
        // clashes with the plan.
        QCOMPARE(p.names(), (std::vector<std::string>{"A", "A (2)", "B", "X", "Y", "B (2)"}));
        auto place = [&p](int i) {
            return cellField(p.app, i, "positionX") + "," + cellField(p.app, i, "positionY");
        };
        // The smallest x is 50 and the smallest y is 60, so the whole group moves by 250 and 140:
        // A from 50, 70 to 300, 210 and the last B from 120.5, 60 to 370.5, 200. The fraction has
        // to survive.
        QCOMPARE(place(1), std::string(" 300, 210"));
        QCOMPARE(place(2), std::string(" 330, 200"));
        QCOMPARE(place(3), std::string(" 315, 230"));
        QCOMPARE(place(5), std::string(" 370.5, 200"));
        // The X-Y link pasted is the one the plan had, which now names pasted cells.
        QCOMPARE(p.links(), (std::vector<std::string>{makeLinkRecord("X", "Y"),
                                                      makeLinkRecord("A (2)", "B (2)"),
                                                      makeLinkRecord("B (2)", "A (2)")}));
        // One size entry per link: the lists must stay the same length when links are skipped.
        QCOMPARE(p.store.linkSizeList.count(), 3);
    }

    void brokenTextsChangeNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        const std::string good = element("Good", 0, 0);
        // An opened method with a valid position but neither name nor end tag; rows add what they
        // need to reach one particular fault.
        const std::string head = "<userMethod>\r\n\t<positionX> 1</positionX><positionY> 2"
                                 "</positionY>";
        // The expected problems hold Norwegian letters, so they are read as UTF-8.
        auto row = [](const char* name, const std::string& text, const char* problem) {
            QTest::newRow(name) << QString::fromStdString(text) << QString::fromUtf8(problem);
        };
        // Methods are numbered from 1 in the messages, and the complete one in front counts, so
        // the open one is number 2.
        row("method not closed", good + head + "<methodName>M</methodName>",
            "Metode nr. 2 er ikke avsluttet med '</userMethod>'.");
        row("next method before the end", head + "<methodName>M</methodName>" + good,
            "Metode nr. 1 er ikke avsluttet med '</userMethod>'.");
        row("end without its start", "\t<methodName>M</methodName>\r\n</userMethod>\r\n" + good,
            "'</userMethod>' står uten sin '<userMethod>' foran seg.");
        row("no name", head + "</userMethod>", "Navnet (methodName) mangler i metode nr. 1.");
        row("empty name", head + "<methodName></methodName></userMethod>",
            "Navnet (methodName) mangler i metode nr. 1.");
        // Name and position are both missing here; the name is the one reported, so it is checked
        // first.
        row("empty element", "<userMethod></userMethod>",
            "Navnet (methodName) mangler i metode nr. 1.");
        row("no positionY",
            "<userMethod><positionX> 1</positionX><methodName>M</methodName></userMethod>",
            "Posisjonen (positionX og positionY) til metoden 'M' mangler eller er ikke et tall.");
        row("position not a number",
            "<userMethod><positionX>venstre</positionX><positionY> 2</positionY>"
            "<methodName>M</methodName></userMethod>",
            "Posisjonen (positionX og positionY) til metoden 'M' mangler eller er ikke et tall.");
        row("long description not closed",
            head + "<methodName>M</methodName><longDescription>tekst</userMethod>",
            "Fremgangsmåten (longDescription) til metoden 'M' er ikke avsluttet riktig.");
        // The description ends at the first closing tag, which leaves "b" and a second closing tag
        // that do not belong to any field.
        row("long description holding its closing tag", element("M", 0, 0, "a</longDescription>b"),
            "Fremgangsmåten (longDescription) til metoden 'M' er ikke avsluttet riktig.");
        row("name holding a record tag", element("x<cellColor>y", 0, 0),
            "Et felt i metoden 'x<cellColor>y' inneholder '<cellColor>'.");
        row("link not closed", good + "<userLink><linkSource>Good</linkSource>",
            "Kobling nr. 1 er ikke avsluttet med '</userLink>'.");
        row("link without its target", good + "<userLink><linkSource>Good</linkSource></userLink>",
            "Kobling nr. 1 mangler linkSource eller linkTarget.");
        // A link tag counts as structure even inside a description, so the method is taken as
        // unfinished where the tag starts. The copy commands refuse such a text for this reason.
        row("link inside a method", element("M", 0, 0, "se <userLink>") + good,
            "Metode nr. 1 er ikke avsluttet med '</userMethod>'.");
    }
    // A broken text pastes nothing, the good methods before the fault included: the store and
    // isSaved stay, a beep sounds and the message says what is wrong.
    void brokenTextsChangeNothing() {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        Plan p;
        addCell(p.app, "Good", 5, 5);
        p.state.isSaved = true;
        // Taken after the setup, so it holds the plan just as the paste meets it; changeCount is
        // kept and compared separately.
        const Snapshot before(p.app);
        const auto changes = p.state.changeCount;
        p.toolkit.clipboardProjectText = text.toStdString();
        pasteMethods(p.app);
        QVERIFY(Snapshot(p.app) == before);
        QCOMPARE(p.state.changeCount, changes);
        QCOMPARE(p.toolkit.beeps, 1);
        // One message for the whole paste.
        QCOMPARE(p.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& shown = p.toolkit.messages[0];
        QCOMPARE(shown.text, kBroken + "\n\n" + problem.toStdString());
        QCOMPARE(shown.title, std::string());
        QVERIFY(shown.icon == MessageIcon::Exclamation);
        QVERIFY(shown.buttons == MessageButtons::Ok);
    }

    void contentsWithoutMethodsOnlyBeep_data() {
        QTest::addColumn<bool>("asProject");
        QTest::addColumn<QString>("text");
        // The flag chooses which clipboard form is filled: false for plain text, true for the
        // project form.
        QTest::newRow("empty clipboard") << false << "";
        QTest::newRow("other text") << false << "Handleliste: melk, brød";
        QTest::newRow("a text summary") << false << "Metode: a\r\n\r\nOppsummering: x\r\n";
        QTest::newRow("empty project text") << true << "";
        // Both names exist in the Board, yet a link without methods in the text is not pasted.
        QTest::newRow("links only")
            << false << QString::fromStdString(linkElement("Alpha", "Beta"));
        // The method tag is inside the project description, which is skipped as header text, so
        // this counts as having no methods rather than as a method that is not closed.
        QTest::newRow("marks in a header only")
            << true
            << "<?xml version=\"1.0\"?>\r\n<projectName>Demo</projectName>\r\n"
               "<projectDescription><userMethod></projectDescription>\r\n";
    }
    void contentsWithoutMethodsOnlyBeep() {
        QFETCH(bool, asProject);
        QFETCH(QString, text);
        Board b;
        const Snapshot before(b.app);
        if (asProject)
            b.toolkit.clipboardProjectText = text.toStdString();
        else
            b.toolkit.clipboardText = text.toStdString();
        pasteMethods(b.app);
        QVERIFY(Snapshot(b.app) == before);
        QCOMPARE(b.toolkit.beeps, 1);
        // No message here, unlike for a broken text: contents that are not methods are no fault to
        // explain.
        QVERIFY(b.toolkit.messages.empty());
    }

    // A part of a .vlp opened in an editor and copied as plain text: with or without the
    // header, CR LF or LF line ends, the colour and fill left out.
    void plainTextFromAnEditorPastes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("procedure");
        // Built with bare LF line ends. Neither method has a colour or fill, and Gamma also lacks
        // both descriptions, so the paste must accept missing optional fields.
        auto part = [](const std::string& procedure) {
            return "<userMethod>\n\t<positionX> 120</positionX>\n\t<positionY> 80</positionY>\n\t"
                   "<methodName>Alpha</methodName>\n\t<shortDescription>Beta</shortDescription>"
                   "\n\t<longDescription>" +
                   procedure +
                   "</longDescription>\n</userMethod>\n<userMethod>\n\t<positionX> 300"
                   "</positionX>\n\t<positionY> 80</positionY>\n\t<methodName>Gamma</methodName>"
                   "\n</userMethod>\n\n\n<userLink>\n\t<linkSource>Alpha</linkSource>"
                   "<linkTarget>Gamma</linkTarget>\n</userLink>\n";
        };
        const std::string twoLines = "First line\nSecond line";
        QTest::newRow("LF, no header")
            << QString::fromStdString(part(twoLines)) << "First line\r\nSecond line";
        std::string crlf = "<?xml version=\"1.0\"?>\n<projectName>Demo</projectName>\n"
                           "<projectDescription>Test</projectDescription>\n"
                           "<minimumCellWidth> 25</minimumCellWidth>\n" +
                           part(twoLines);
        // Puts a CR before each LF. After the insert the LF has moved to at + 1, so the search
        // goes on from at + 2: in "a\nb" it is found at 1, moves to 2, and the next search starts
        // at 3. Starting at at + 1 would find the same LF without end.
        for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
            crlf.insert(at, "\r");
        QTest::newRow("CR LF, with a header")
            << QString::fromStdString(crlf) << "First line\r\nSecond line";
        // A description tag first met inside a method is not a header's: nothing is skipped.
        QTest::newRow("header without a description")
            << QString::fromStdString("<?xml version=\"1.0\"?>\n<projectName>D</projectName>\n" +
                                      part("see </projectDescription>"))
            << "see </projectDescription>";
    }
    void plainTextFromAnEditorPastes() {
        QFETCH(QString, text);
        QFETCH(QString, procedure);
        Plan p;
        // Values unlike those a paste might fill in by itself; both pasted methods must take their
        // missing colour and fill from here.
        p.state.currentColor = 65280;
        p.state.currentFillStyle = 2;
        p.state.newCellX = 10;
        p.state.newCellY = 20;
        p.toolkit.clipboardText = text.toStdString();
        pasteMethods(p.app);
        QCOMPARE(p.toolkit.beeps, 0);
        // The corner 120, 80 moves to 10, 20, so Gamma at x 300 ends at 300 - 120 + 10 = 190.
        QCOMPARE(p.store.itemList.lines(),
                 (std::vector<std::string>{
                     makeItemRecord({" 10", " 20", "Alpha", "Beta", " 65280", " 2"}),
                     makeItemRecord({" 190", " 20", "Gamma", "", " 65280", " 2"})}));
        // Line ends are stored as CR LF whichever kind the pasted text had.
        QCOMPARE(p.store.getLongDescription(0), procedure.toStdString());
        QCOMPARE(p.links(), std::vector<std::string>{makeLinkRecord("Alpha", "Gamma")});
        // The project's own texts and settings are not taken from a pasted header.
        QCOMPARE(p.store.projectName, std::string());
    }

    // Cut fills the clipboard and takes the cells with their links; paste brings them back.
    void cutTakesCellsAndTheirLinks() {
        Board b;
        cutMethods(b.app);
        QVERIFY(b.toolkit.clipboardProjectText);
        // Fourteen characters reach just past the name to the CR, which proves that the name ends
        // there.
        QCOMPARE(b.toolkit.clipboardText.substr(0, 14), std::string("Metode: Alpha\r"));
        // Gamma moves from index 2 to 0, and its long description has to move with it, as checked
        // below.
        QCOMPARE(b.names(), std::vector<std::string>{"Gamma"});
        // The link from Alpha to Gamma goes too, although Gamma stays, since one of its ends is
        // gone.
        QVERIFY(b.links().empty());
        QCOMPARE(b.store.getLongDescription(0), std::string("g"));
        QCOMPARE(b.state.selectedCell, -1);
        QVERIFY(!b.state.isSaved);
        QCOMPARE(b.toolkit.messages.size(), size_t{0});

        // The corner of the cut group was 20, 20, so pasting there puts the cells back where they
        // were.
        b.state.newCellX = 20;
        b.state.newCellY = 20;
        pasteMethods(b.app);
        // The cut freed the names, so no suffix is added, but the methods now come after Gamma.
        QCOMPARE(b.names(), (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
        QCOMPARE(cellField(b.app, 2, "positionY"), std::string(" 40"));
        // The link to Gamma does not return: the clipboard carries links between the copied
        // methods and no others.
        QCOMPARE(b.links(), (std::vector<std::string>{makeLinkRecord("Alpha", "Beta"),
                                                      makeLinkRecord("Beta", "Alpha")}));
    }

    // Duplicates lie 20 units right and down, under suffixed names with their inner links, and
    // the clipboard keeps what it held.
    void duplicateOffsetsAndLeavesTheClipboard() {
        Board b;
        b.toolkit.clipboardText = "kept";
        // Gives Beta a fractional x, so that the shift must keep it: 80.5 + 20 = 100.5.
        b.store.itemList.replace(1,
                                 makeItemRecord({" 80.5", " 40", "Beta", "", " 16777215", " 0"}));
        duplicateMethods(b.app);
        QCOMPARE(b.toolkit.clipboardText, std::string("kept"));
        QVERIFY(!b.toolkit.clipboardProjectText);
        QCOMPARE(b.store.itemList.line(3),
                 makeItemRecord({" 40", " 40", "Alpha (2)", "", " 65535", " 3"}));
        QCOMPARE(b.store.itemList.line(4),
                 makeItemRecord({" 100.5", " 60", "Beta (2)", "", " 16777215", " 0"}));
        QCOMPARE(b.store.getLongDescription(3), std::string("first\r\nsecond"));
        // The first three links are the Board's own, so the duplicates' links start at index 3.
        const std::vector<std::string> links = b.links();
        QCOMPARE(std::vector<std::string>(links.begin() + 3, links.end()),
                 (std::vector<std::string>{makeLinkRecord("Alpha (2)", "Beta (2)"),
                                           makeLinkRecord("Beta (2)", "Alpha (2)")}));
        // The duplicates become the selection, as after a paste, so a following command works on
        // them and not on the originals.
        QCOMPARE(b.state.selectedCell, 4);
        QCOMPARE(b.state.alsoSelectedCells, std::vector<int>{3});
        QVERIFY(!b.state.isSaved);
    }

    void nothingSelectedDoesNothing() {
        Board b;
        // Both fields have to be emptied; with -1 alone, Alpha would still be among the additional
        // cells.
        b.state.selectedCell = -1;
        b.state.alsoSelectedCells.clear();
        const Snapshot before(b.app);
        copyMethods(b.app);
        cutMethods(b.app);
        duplicateMethods(b.app);
        QVERIFY(Snapshot(b.app) == before);
        QVERIFY(!b.toolkit.clipboardProjectText);
        // The three commands stay silent without a selection, whereas a paste with no methods to
        // take beeps.
        QCOMPARE(b.toolkit.beeps, 0);
    }

    // A procedure text holding one of the file's marks would not come back from the clipboard
    // (the format has no escaping): copy, cut and duplicate refuse with a message and change
    // nothing, so a cut never loses the cells.
    void methodsThatWouldNotComeBackAreNotCopied_data() {
        QTest::addColumn<QString>("procedure");
        QTest::newRow("end of the method") << "a</userMethod>b";
        QTest::newRow("end of the procedure") << "a</longDescription>b";
        QTest::newRow("a link element") << "<userLink>x</userLink>";
    }
    void methodsThatWouldNotComeBackAreNotCopied() {
        QFETCH(QString, procedure);
        Board b;
        // Alpha gets the bad text while Beta remains fine; one such method is enough to refuse the
        // whole selection.
        b.store.setLongDescription(0, procedure.toStdString());
        const Snapshot before(b.app);
        // The commands can share one Board because a refusal leaves store and selection as they
        // were for the next one.
        for (auto command : {copyMethods, cutMethods, duplicateMethods})
            command(b.app);
        QVERIFY(Snapshot(b.app) == before);
        QVERIFY(!b.toolkit.clipboardProjectText);
        QCOMPARE(b.toolkit.messages.size(), size_t{3});
        QCOMPARE(b.toolkit.beeps, 3);
        // One phrase for each command, looked for in all the messages, so the order they came in
        // does not matter.
        for (const char* notDone : {"kopiert", "klippet ut", "duplisert"})
            QVERIFY(std::any_of(b.toolkit.messages.begin(), b.toolkit.messages.end(),
                                [notDone](const test::ShownMessage& m) {
                                    return m.text.find(std::string("ingenting er ") + notDone) !=
                                           std::string::npos;
                                }));
    }

    // A big plan: a thousand methods, every name taken, pasted with their links, then copied
    // again as the selection the paste left.
    void thousandMethodsIntoABigPlan() {
        Plan p;
        // Each of the names m0 to m999 occurs 32 times in the plan. None carries a suffix, so "
        // (2)" is free for all of them.
        for (int i = 0; i < 32000; ++i)
            p.store.addMethod(
                makeItemRecord({" 0", " 0", "m" + std::to_string(i % 1000), "", " 0", " 0"}), "");
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += element("m" + std::to_string(i), i, 0);
        // A chain from each method to the next, which gives 999 links for 1000 methods.
        for (int i = 0; i + 1 < 1000; ++i)
            text += linkElement("m" + std::to_string(i), "m" + std::to_string(i + 1));
        QCOMPARE(pasteProjectText(p.app, text, 0, 0), PasteOutcome::Pasted);
        QCOMPARE(p.store.itemList.count(), 33000);
        // The last pasted method has index 32000 + 999, and its number is 2 even though its name
        // occurs 32 times.
        QCOMPARE(cellField(p.app, 32999, "methodName"), std::string("m999 (2)"));
        QCOMPARE(p.store.linkList.count(), 999);
        QCOMPARE(p.store.linkList.line(998), makeLinkRecord("m998 (2)", "m999 (2)"));

        copyMethods(p.app);
        QVERIFY(p.toolkit.clipboardProjectText);
        // Read back with the parser instead of compared as text: the counts show that the
        // selection held all the pasted methods, and that the renamed links still join copied
        // ones.
        const MethodsText copied = readMethodsText(*p.toolkit.clipboardProjectText);
        QCOMPARE(copied.methods.size(), size_t{1000});
        QCOMPARE(copied.links.size(), size_t{999});
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code is included
// below it, where the full class is known.
VIRLO_TEST(ClipboardTest)
#include "clipboard_test.moc"
