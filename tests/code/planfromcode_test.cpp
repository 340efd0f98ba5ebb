/*
 * Builds plans from code definitions and checks the methods, links, colours and boxes that come
 * out. The first class makes its code trees in memory with definition and treeOf, hands them to
 * putCodeTreeInPlan and reads the lists in the app's store back by tag. The second writes small
 * Python files to a temporary folder and runs importPlanFromCode on them, so the folder dialog,
 * the save question, the reading and the report are covered too. There the toolkit's answers have
 * to be set before the command is called, since the command uses them as it runs.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "board/history.h"
#include "board/stylekeys.h"
#include "code/importcommand.h"
#include "code/planfromcode.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "files/projectcommands.h"
#include "files/projectfile.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The language is Python whatever the name looks like, and each call is put on the line after the
// definition's own, with its second field empty.
CodeDefinition definition(const std::string& qualifiedName, const std::string& parameters,
                          const std::string& file, int line,
                          const std::vector<std::string>& calls = {}) {
    CodeDefinition d;
    d.qualifiedName = qualifiedName;
    d.parameters = parameters;
    const size_t dot = qualifiedName.find_last_of(".:");
    // The scope is what stands before the last separator. In "Konto::innskudd" the last colon is
    // at index 6, so one more is taken off and the first 5 characters, "Konto", remain; in
    // "Leser.les" the dot is at index 5 and "Leser" remains. A plain name such as "main" sets no
    // scope.
    if (dot != std::string::npos)
        d.scope = qualifiedName.substr(0, qualifiedName[dot] == ':' ? dot - 1 : dot);
    d.file = file;
    d.line = line;
    d.language = CodeLanguage::Python;
    for (const std::string& name : calls)
        d.calls.push_back({name, "", line + 1});
    return d;
}

// The folder's last part, "bank", is what the project name is expected to be. One file is counted
// as read however many the definitions name.
CodeTree treeOf(std::vector<CodeDefinition> definitions) {
    CodeTree tree;
    tree.folder = "/kode/bank/";
    tree.definitions = std::move(definitions);
    tree.counts.filesRead = 1;
    return tree;
}

std::string field(const App& app, int i, const char* tag) {
    return getTagValue(app.store.itemList.line(i), tag);
}

// The names come in list order, so comparing with a vector checks the order of the methods as
// well.
std::vector<std::string> methodNames(const App& app) {
    std::vector<std::string> names;
    for (int i = 0; i < app.store.itemList.count(); ++i)
        names.push_back(field(app, i, "methodName"));
    return names;
}

std::vector<std::string> linkTexts(const App& app) {
    std::vector<std::string> links;
    for (int j = 0; j < app.store.linkList.count(); ++j) {
        const std::string& link = app.store.linkList.line(j);
        links.push_back(getTagValue(link, "linkSource") + " -> " + getTagValue(link, "linkTarget"));
    }
    return links;
}

// Looks the colour up among the keys pressed without Ctrl, so that expectations follow the key
// table instead of repeating its values. Gives -1 when no such key has the digit.
std::int32_t cellColourOfKey(int digit) {
    for (const StyleKey& key : styleKeys())
        if (!key.ctrl && key.digit == digit)
            return key.value;
    return -1;
}

// The parent folder is made first, since ofstream creates files but no folders. Binary mode writes
// the line ends just as given.
void writeFile(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).path());
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// The demo plan open with an unsaved change: what an import must not lose unasked.
void openChangedDemo(test::TestApp& t) {
    t.start();
    QVERIFY(openProjectFile(*t.app, test::testDataPath("demo.vlp")));
    t.app->state.markModified();
    // Progress logged up to here is dropped, so that a test sees just the calls that come after
    // the demo was opened.
    t.toolkit.progressCalls.clear();
}

} // namespace

class PlanFromCodeTest : public QObject {
    Q_OBJECT
private slots:
    void oneMethodPerDefinition() {
        test::TestApp t;
        t.start();
        CodeDefinition deposit = definition("Konto::innskudd", "(int belop)", "konto.cpp", 12);
        deposit.summary = "Setter inn\nbeløpet.";
        deposit.comment = "Setter inn\nbeløpet.\n\nSaldoen øker.\n";
        const CodeDefinition main = definition("main", "()", "main.cpp", 3);
        const ImportReport report = putCodeTreeInPlan(*t.app, treeOf({deposit, main}));

        const App& app = *t.app;
        QCOMPARE(report.methods, 2);
        QCOMPARE(methodNames(app),
                 (std::vector<std::string>{"Konto::innskudd(int belop)", "main()"}));
        // A line break inside the summary becomes a space in the short description.
        QCOMPARE(field(app, 0, "shortDescription"), "Setter inn beløpet.");
        QCOMPARE(field(app, 1, "shortDescription"), "");
        // The long description is the comment with CR LF line ends, then a line saying where the
        // definition stands; without a comment that line is all there is.
        QCOMPARE(app.store.getLongDescription(0),
                 "Setter inn\r\nbeløpet.\r\n\r\nSaldoen øker.\r\nDefinert i konto.cpp, linje 12.");
        QCOMPARE(app.store.getLongDescription(1), "Definert i main.cpp, linje 3.");
        QCOMPARE(numberValue(field(app, 0, "cellFillStyle")), 0.0);
        QCOMPARE(app.store.projectName, "bank");
        QVERIFY(app.store.projectDescription.find("/kode/bank/") != std::string::npos);
        // The new plan counts as unsaved and has no file name or folder, so the caption is the
        // bare program name.
        QVERIFY(!app.state.isSaved);
        QCOMPARE(app.state.currentFileName, "");
        QCOMPARE(app.state.currentFileFolder, "");
        QCOMPARE(t.toolkit.currentCaption, "Virlo");
    }

    void sameNamesAreNumberedAfterTheWholeName() {
        test::TestApp t;
        t.start();
        // The number goes by the name together with its parameters: the second "main()" gets (2)
        // and the third (3), while "f(int x)" and "f(double x)" differ already and stay as they
        // are.
        putCodeTreeInPlan(
            *t.app,
            treeOf({definition("main", "()", "a.c", 1), definition("f", "(int x)", "a.c", 5),
                    definition("main", "()", "b.c", 1), definition("f", "(double x)", "b.c", 5),
                    definition("main", "()", "c.c", 1)}));
        QCOMPARE(methodNames(*t.app), (std::vector<std::string>{"main()", "f(int x)", "main() (2)",
                                                                "f(double x)", "main() (3)"}));
    }

    void coloursCycleThroughTheNineByFile() {
        test::TestApp t;
        t.start();
        std::vector<CodeDefinition> definitions;
        // Eleven files are two more than there are colours, so files 9 and 10 take the colours of
        // keys 1 and 5 again. The two definitions of a file follow each other, which puts
        // definition k of a file at item 2 * file + k.
        for (int file = 0; file < 11; ++file)
            for (int k = 0; k < 2; ++k)
                definitions.push_back(
                    definition("f" + std::to_string(file) + "_" + std::to_string(k), "()",
                               "m" + std::to_string(file) + ".py", k + 1));
        putCodeTreeInPlan(*t.app, treeOf(definitions));
        // The digit keys' colours, the light ones first.
        constexpr int kKeys[] = {1, 5, 8, 4, 9, 7, 6, 2, 3};
        for (int file = 0; file < 11; ++file)
            for (int k = 0; k < 2; ++k)
                QCOMPARE(numberValue(field(*t.app, 2 * file + k, "cellColor")),
                         double(cellColourOfKey(kKeys[file % 9])));
    }

    void oneLinkPerDistinctResolvedCall() {
        test::TestApp t;
        t.start();
        // b is called twice, a calls itself, and nothing has the name "utenfor".
        const ImportReport report = putCodeTreeInPlan(
            *t.app,
            treeOf({definition("a", "()", "m.py", 1, {"b", "a", "utenfor", "b"}),
                    definition("b", "(x)", "m.py", 9, {"a"}), definition("c", "()", "m.py", 20)}));
        // Of the four calls in a, the two to b make one link, the one to itself makes none, and
        // "utenfor" is counted as unresolved. The call from b back to a is a link of its own,
        // since direction counts.
        QCOMPARE(linkTexts(*t.app), (std::vector<std::string>{"a() -> b(x)", "b(x) -> a()"}));
        QCOMPARE(report.links, 2);
        QCOMPARE(report.unresolvedCalls, 1);
        QCOMPARE(report.ambiguousCalls, 0);
    }

    // The code is outside text: the file's own tags in a comment or a summary must not cut the
    // saved plan short when it is read again.
    void savedPlanReadsBackWithTheSameLists() {
        test::TestApp t;
        t.start();
        CodeDefinition reader = definition("Leser.les", "(self, tekst)", "leser.py", 4, {"skriv"});
        reader.summary = "Finner <methodName> i teksten.";
        reader.comment = "Finner <methodName> i teksten.\nSlutter ved </userMethod> og "
                         "<longDescription>.";
        putCodeTreeInPlan(*t.app, treeOf({reader, definition("skriv", "()", "skriv.py", 1)}));
        const std::string saved = projectFileText(*t.app);

        // A second app reads the text, so what it holds can have come from the saved text alone.
        test::TestApp back;
        back.start();
        loadProjectText(*back.app, saved);
        QCOMPARE(methodNames(*back.app), methodNames(*t.app));
        QCOMPARE(linkTexts(*back.app),
                 (std::vector<std::string>{"Leser.les(self, tekst) -> skriv()"}));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(field(*back.app, i, "shortDescription"), field(*t.app, i, "shortDescription"));
            QCOMPARE(back.app->store.getLongDescription(i), t.app->store.getLongDescription(i));
        }
        // Just the start is pinned down: the tag in the summary may be rewritten on its way into
        // the plan, but the words before it must survive.
        QVERIFY(field(*t.app, 0, "shortDescription").starts_with("Finner "));
        QCOMPARE(projectFileText(*back.app), saved);
    }

    // A cancelled layout leaves the cells in a grid, which must keep them apart too.
    void cellsDoNotOverlap_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("laid out by links") << false;
        QTest::newRow("layout cancelled") << true;
    }
    void cellsDoNotOverlap() {
        QFETCH(bool, cancelled);
        test::TestApp t;
        t.start();
        t.toolkit.cancelPressed = cancelled;
        std::vector<CodeDefinition> definitions;
        for (int k = 0; k < 30; ++k) {
            std::vector<std::string> calls;
            // Each k not divisible by 3 calls f(k/2), which gives 30 - 10 = 20 links. The one k
            // equal to its own half is 0, and 0 makes no call, so none of these is a call to
            // itself that would be left out of the count.
            if (k % 3 != 0)
                calls.push_back("f" + std::to_string(k / 2));
            definitions.push_back(definition("f" + std::to_string(k), "(et_langt_navn, et_til)",
                                             "m" + std::to_string(k % 4) + ".py", k + 1, calls));
            definitions.back().summary = "Gjør noe som tar flere ord å si enn en linje rommer.";
        }
        const ImportReport report = putCodeTreeInPlan(*t.app, treeOf(definitions));
        QCOMPARE(report.notLaidOut, cancelled ? "Ordningen av brettet ble avbrutt." : "");
        QCOMPARE(t.app->store.linkList.count(), 20);
        const TextList& boxes = t.app->store.sizeList;
        QCOMPARE(boxes.count(), 30);
        auto edge = [&](int i, const char* tag) {
            return numberValue(getTagValue(boxes.line(i), tag));
        };
        for (int i = 0; i < 30; ++i)
            for (int j = i + 1; j < 30; ++j) {
                // Two boxes are apart when one ends before the other begins along either axis.
                // Equal edges pass, so boxes may touch. Taking j > i visits each of the 435 pairs
                // once.
                const bool apart = edge(i, "X2") <= edge(j, "X1") ||
                                   edge(j, "X2") <= edge(i, "X1") ||
                                   edge(i, "Y2") <= edge(j, "Y1") || edge(j, "Y2") <= edge(i, "Y1");
                QVERIFY2(apart, qPrintable(QString("cells %1 and %2 overlap").arg(i).arg(j)));
            }
    }

    // The history starts afresh with the new plan: nothing undoes back into the plan replaced.
    void replacesTheOpenPlanAsANewProject() {
        test::TestApp t;
        openChangedDemo(t);
        // The history is kept from here on, so the renaming below is a step that canUndo would
        // still report if it outlived the import. The braces end one action before the next
        // begins.
        keepEditHistory(*t.app);
        t.app->state.selectedCell = 1;
        {
            UserAction edit(*t.app);
            t.app->store.projectName = "endret";
        }
        {
            UserAction import(*t.app);
            putCodeTreeInPlan(*t.app, treeOf({definition("f", "()", "m.py", 1)}));
        }
        QCOMPARE(methodNames(*t.app), (std::vector<std::string>{"f()"}));
        QCOMPARE(t.app->state.selectedCell, -1);
        QCOMPARE(t.app->state.currentFileName, "");
        QVERIFY(!editHistory(*t.app)->canUndo());
        QVERIFY(!t.app->state.isSaved);
    }

    void reportTellsEveryCount() {
        ImportReport report;
        // The values all differ, so two counts that changed places would show. The last of the six
        // is the number of lines, which the text puts second, right after the files read.
        report.counts = {12, 1, 2, 3, 4, 5000};
        report.methods = 340;
        report.links = 512;
        report.unresolvedCalls = 88;
        report.ambiguousCalls = 7;
        QCOMPARE(importReportText(report), "Filer lest: 12\n"
                                           "Linjer lest: 5000\n"
                                           "Metoder: 340\n"
                                           "Bruk (lenker): 512\n"
                                           "Filer med syntaksfeil: 1\n"
                                           "Binære filer hoppet over: 2\n"
                                           "Filer som ikke kunne leses: 3\n"
                                           "Lenker ut av mappen hoppet over: 4\n"
                                           "Kall som ikke ble funnet: 88\n"
                                           "Tvetydige kall: 7\n");
    }
};
VIRLO_TEST(PlanFromCodeTest)

class ImportCommandTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so the sources are written
    // anew while the folder stays the same. The call from les to innskudd crosses files, and
    // "ukjent" has no definition anywhere.
    void init() {
        QVERIFY(code_.isValid());
        folder_ = code_.path().toStdString() + "/";
        writeFile(code_.filePath("bank/konto.py"), "def innskudd(belop):\n"
                                                   "    \"\"\"Setter inn beløpet.\"\"\"\n"
                                                   "    return saldo() + belop\n\n"
                                                   "def saldo():\n"
                                                   "    return 0\n");
        writeFile(code_.filePath("bank/les.py"), "def les(fil):\n    innskudd(1)\n    ukjent()\n");
    }

    void importsTheChosenFolderAndReports() {
        test::TestApp t;
        openChangedDemo(t);
        t.toolkit.folderChoices = {folder_};
        t.toolkit.answers = {Answer::No}; // do not save the demo first
        importPlanFromCode(*t.app);

        QCOMPARE(t.toolkit.folderDialogs, (std::vector<std::string>{"Importer plan fra kode"}));
        QCOMPARE(methodNames(*t.app),
                 (std::vector<std::string>{"innskudd(belop)", "saldo()", "les(fil)"}));
        QCOMPARE(linkTexts(*t.app), (std::vector<std::string>{"innskudd(belop) -> saldo()",
                                                              "les(fil) -> innskudd(belop)"}));
        QCOMPARE(t.toolkit.progressCalls.front(), "begin Leser koden … [Avbryt]");
        // Zero means that the progress begun was also ended.
        QCOMPARE(t.toolkit.progressOpen, 0);
        // The first message is the question about saving the demo, and the second is the report.
        QCOMPARE(t.toolkit.messages.size(), size_t{2});
        const std::string& shown = t.toolkit.messages[1].text;
        for (const char* line : {"Filer lest: 2\n", "Metoder: 3\n", "Bruk (lenker): 2\n",
                                 "Kall som ikke ble funnet: 1\n"})
            QVERIFY2(shown.find(line) != std::string::npos, shown.c_str());
        QVERIFY(!t.app->state.isSaved);
        QCOMPARE(t.app->state.currentFileName, "");
    }

    // Each way out before the plan is made leaves the open plan as it was, to the byte.
    void stopsLeaveThePlan_data() {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("message"); // the start of what is said, if anything
        QTest::newRow("folder dialog cancelled") << "folder"
                                                 << "";
        QTest::newRow("save question cancelled") << "question"
                                                 << "";
        QTest::newRow("cancelled while reading") << "reading"
                                                 << "";
        QTest::newRow("folder without source files") << "empty"
                                                     << "Mappen «";
        QTest::newRow("sources without definitions") << "nodefinitions"
                                                     << "Kildefilene i mappen «";
        QTest::newRow("folder gone") << "gone"
                                     << "Mappen «";
    }
    void stopsLeaveThePlan() {
        QFETCH(QString, stop);
        QFETCH(QString, message);
        test::TestApp t;
        openChangedDemo(t);
        const std::string before = projectFileText(*t.app);
        const size_t messagesBefore = t.toolkit.messages.size();
        QTemporaryDir other;
        const std::string otherFolder = other.path().toStdString() + "/";
        // Just the "question" row cancels here; in the others No lets the import go on without
        // saving the demo.
        t.toolkit.answers = {stop == "question" ? Answer::Cancel : Answer::No};
        if (stop == "folder")
            t.toolkit.folderChoices = {std::nullopt};
        else if (stop == "empty" || stop == "nodefinitions") {
            // A text file is no source file. The "nodefinitions" row adds a Python file with a
            // lone assignment, which gives nothing to make a method of.
            writeFile(other.filePath("LESMEG.txt"), "ingen kode\n");
            if (stop == "nodefinitions")
                writeFile(other.filePath("tom.py"), "x = 1\n");
            t.toolkit.folderChoices = {otherFolder};
        } else if (stop == "gone")
            t.toolkit.folderChoices = {otherFolder + "finnes-ikke/"};
        else
            t.toolkit.folderChoices = {folder_};
        // The press comes after the demo is opened, so that opening it is not what gets cancelled.
        if (stop == "reading")
            t.toolkit.cancelPressed = true;

        importPlanFromCode(*t.app);
        QCOMPARE(projectFileText(*t.app), before);
        QVERIFY(!t.app->state.isSaved);
        QCOMPARE(t.app->state.currentFileName, "demo.vlp");
        QCOMPARE(t.toolkit.progressOpen, 0);
        // The folder is asked for first, so a cancelled folder dialog means no question. In the
        // other rows the question counts as one message, also for a folder that is empty or gone,
        // and a text in the row means one more.
        const size_t asked = stop == "folder" ? 0 : 1; // the save question
        QCOMPARE(t.toolkit.messages.size(), messagesBefore + asked + (message.isEmpty() ? 0 : 1));
        if (!message.isEmpty())
            QVERIFY2(t.toolkit.messages.back().text.starts_with(message.toStdString()),
                     t.toolkit.messages.back().text.c_str());
        // Reading does not begin until the question is answered, so cancelling there leaves no
        // progress call.
        if (stop == "question")
            QVERIFY(t.toolkit.progressCalls.empty());
    }

private:
    // Lives as long as the test object and removes the folder with it, so the tests of this class
    // share one folder.
    QTemporaryDir code_;
    std::string folder_;
};
VIRLO_TEST(ImportCommandTest)

#include "planfromcode_test.moc"
