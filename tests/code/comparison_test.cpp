/*
 * Checks how a plan of method cells and links is compared with the definitions and calls found in
 * code, and how the result is reported. Short text notations stand for plans, trees, calls and
 * results, so that one table row can hold a whole case. The command test goes the full way from
 * folder dialog through reading to the shown page, with a scripted toolkit. The others hand a
 * made-up tree and its calls straight to compareWithCode and look at the lists, the text or the
 * HTML that come out. Cells and definitions are referred to by their position, counted from 0, so
 * their order in a row matters.
 */
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include "code/codecomparison.h"
#include "code/comparecommand.h"
#include "export/exportfixture.h"
#include "files/projectfixtures.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// "Store::f|(int a)|store.cpp|3": a definition as its qualified name, parameters, file and line.
CodeDefinition definition(const QString& text) {
    // All four parts have to be there, since they are fetched by position without a check. The
    // parameters keep their parentheses: "f|()|a.c|1" has "()" and not an empty text.
    const QStringList parts = text.split('|');
    CodeDefinition d;
    d.qualifiedName = parts[0].toStdString();
    d.parameters = parts[1].toStdString();
    d.file = parts[2].toStdString();
    d.line = parts[3].toInt();
    return d;
}

// The order given here is the numbering that callsOf uses. The folder is just a name for the
// reports; nothing is read from it.
CodeTree treeOf(const QStringList& definitions) {
    CodeTree tree;
    tree.folder = "/kode/";
    for (const QString& d : definitions)
        tree.definitions.push_back(definition(d));
    return tree;
}

// "0>1@5": definition 0 calls definition 1 first on line 5.
ResolvedCalls callsOf(const CodeTree& tree, const QStringList& calls) {
    ResolvedCalls resolved;
    // One list for each definition, also for those that call nothing, as the comparison gets tree
    // and calls side by side. A caller's number must therefore be below the number of definitions.
    resolved.calls.resize(tree.definitions.size());
    for (const QString& c : calls) {
        const QStringList caller = c.split('>');
        const QStringList target = caller[1].split('@');
        resolved.calls[caller[0].toUInt()].push_back({target[0].toInt(), target[1].toInt()});
    }
    return resolved;
}

// "name" for an entry without a place, "name@file:line" for one with.
QStringList shown(const std::vector<ComparisonEntry>& entries) {
    // An empty file is what marks an entry without a place, as for a planned method that the code
    // does not define.
    QStringList out;
    for (const ComparisonEntry& e : entries)
        out << QString::fromStdString(
            e.file.empty() ? e.name : e.name + "@" + e.file + ":" + std::to_string(e.line));
    return out;
}

// Cells named in order, and links as "user -> used".
void planOf(test::ExportApp& t, const QStringList& cells, const QStringList& links) {
    // Cells come first and in order, as the expected cell numbers count from the first one here.
    // Empty and repeated names are passed on as they are, since some rows are about them.
    for (const QString& c : cells)
        t.method(c.toStdString());
    for (const QString& l : links) {
        // The split keeps empty parts, so "f -> " gives "f" and "" and there are two ends as long
        // as the arrow is there. Ends are names and not cell numbers, which lets a link lead to a
        // cell that does not exist.
        const QStringList ends = l.split(" -> ");
        t.link(ends[0].toStdString(), ends[1].toStdString());
    }
}

} // namespace

// Each test, and each row of a table, makes its own ExportApp, so no plan, message or dialog
// choice carries over from one to the next.
class ComparisonTest : public QObject {
    Q_OBJECT
private slots:
    // The command's ways out before a comparison is shown, and the one that shows it.
    void command_data() {
        // In the message column %1 stands for the chosen path, which is known first when the row
        // runs; an empty message means that none may be shown.
        QTest::addColumn<QString>("folder"); // "" for a cancelled dialog
        QTest::addColumn<bool>("cancelReading");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        QTest::newRow("dialog cancelled") << "" << false << "" << false;
        QTest::newRow("folder gone") << "borte/" << false << "Mappen «%1» finnes ikke." << false;
        QTest::newRow("no sources")
            << "tom/" << false << "Mappen «%1» har ingen kildefiler i C, C++, Python eller Java."
            << false;
        // The same folder as in the row below, so the cancelling alone is what keeps the
        // comparison from being shown. It must also pass without a message.
        QTest::newRow("reading cancelled") << "kode/" << true << "" << false;
        QTest::newRow("compared") << "kode/" << false << "" << true;
    }
    void command() {
        QFETCH(QString, folder);
        QFETCH(bool, cancelReading);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        test::ExportApp t;
        // Both folders are made for every row: "tom" stays empty and "kode" gets one source.
        // "borte" is not made, which is the point of its row.
        QVERIFY(QDir(QString::fromStdString(t.folder())).mkpath("tom"));
        QVERIFY(QDir(QString::fromStdString(t.folder())).mkpath("kode"));
        test::writeBytes(t.folder() + "kode/bank.py",
                         "def innskudd(konto, belop):\n    return rente(konto)\n\n"
                         "def rente(konto):\n    return 0\n");
        t.method("innskudd(konto, belop)");
        // The one planned method that the Python source does not define. Added second, it is cell
        // 1, the number expected below.
        t.method("uttak");
        t.method("rente(konto)");
        // The same use as the call in the source, so no call is left that the plan does not show.
        t.link("innskudd(konto, belop)", "rente(konto)");
        const std::string path = folder.isEmpty() ? "" : t.folder() + folder.toStdString();
        // No value is the answer of a dialog that was cancelled, as distinct from any path.
        t.toolkit.folderChoices.push_back(path.empty() ? std::nullopt
                                                       : std::optional<std::string>(path));
        t.toolkit.cancelPressed = cancelReading;
        std::vector<std::pair<std::string, std::vector<int>>> shows;
        // Takes the place of the window: the page and the cells it is about are kept for the
        // checks, and the number of calls shows whether anything was shown at all.
        t.a().windows.showComparison = [&shows](const std::string& html,
                                                const std::vector<int>& cells) {
            shows.emplace_back(html, cells);
        };

        comparePlanWithCode(t.a());

        // The dialog is opened once in every row, also where it is then cancelled.
        QCOMPARE(t.toolkit.folderDialogs, std::vector<std::string>{"Sammenlign med kode"});
        // Progress that was begun must have been ended on each way out, the failed and cancelled
        // readings included.
        QCOMPARE(t.toolkit.progressOpen, 0);
        // Without a folder no reading starts and there may be no first call to look at, so this is
        // asked only when one was chosen.
        if (!folder.isEmpty())
            QCOMPARE(t.toolkit.progressCalls.front(), "begin Leser koden … [Avbryt]");
        if (message.isEmpty()) {
            QCOMPARE(t.toolkit.messages.size(), 0u);
        } else {
            // Checked before the message is fetched: a failed QCOMPARE leaves the test, so
            // messages[0] is not reached when the list is empty.
            QCOMPARE(t.toolkit.messages.size(), 1u);
            const QString said = QString::fromStdString(t.toolkit.messages[0].text);
            // Just the beginning is compared, so the message may go on with more text after it.
            QVERIFY2(said.startsWith(message.arg(QString::fromStdString(path))), qPrintable(said));
        }
        QCOMPARE(shows.size(), shown ? 1u : 0u);
        if (shown) {
            QCOMPARE(shows[0].second, std::vector<int>{1});
            QVERIFY(shows[0].first.find("<b>uttak</b>") != std::string::npos);
            QVERIFY(shows[0].first.find("Planlagt, men ikke definert (1)") != std::string::npos);
            QVERIFY(shows[0].first.find("Kall som planen ikke viser (0)") != std::string::npos);
        }
        // Comparing reads the plan without changing it, so there must be nothing new to save
        // afterwards.
        QVERIFY(t.a().state.isSaved);
    }

    // The first four columns are the plan and the code in the notations above, the other six what
    // must come out. The methods that the code lacks appear twice, by name in "missing" and by
    // cell number in "missingCells".
    void fiveLists_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("definitions");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QList<int>>("missingCells");
        QTest::addColumn<QStringList>("unplanned");
        QTest::addColumn<QStringList>("unmade");
        QTest::addColumn<QStringList>("notShown");
        QTest::addColumn<QStringList>("differing");

        // A planned name without a class finds its method inside one: "skriv" matches Plan.skriv.
        QTest::newRow("everything matches")
            << QStringList{"les(String fil)", "skriv"} << QStringList{"les(String fil) -> skriv"}
            << QStringList{"Plan.les|(String fil)|Plan.java|3", "Plan.skriv|()|Plan.java|9"}
            << QStringList{"0>1@5"} << QStringList{} << QList<int>{} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{};
        // "Store::f" is satisfied by Store::f alone, which leaves Other::f unplanned, while plain
        // "g" finds Outer.g. "Plan.h" does not accept Other.h, so the cell is missing and the
        // definition unplanned at the same time.
        QTest::newRow("qualified names match whole, plain ones by the last part")
            << QStringList{"Store::f(int a)", "g(x)", "Plan.h"} << QStringList{}
            << QStringList{"Store::f|(int a)|s.cpp|3", "Other::f|(int a)|o.cpp|4",
                           "Outer.g|(x)|m.py|1", "Other.h|()|m.py|7"}
            << QStringList{} << QStringList{"Plan.h"} << QList<int>{2}
            << QStringList{"Other::f(int a)@o.cpp:4", "Other.h()@m.py:7"} << QStringList{}
            << QStringList{} << QStringList{};
        // "h" promises no parameters but the code has (int n), so it is listed as differing.
        // Spaces and tabs inside the parentheses do not count, "( )" equals "()", and the "(2)"
        // after main's parameters is ignored.
        QTest::newRow("no parentheses is no parameters; spaces are one space")
            << QStringList{"f", "h", "k( int  a,\tint b )", "main() (2)"} << QStringList{}
            << QStringList{"f|()|a.c|1", "h|(int n)|a.c|2", "k|(int a, int b)|a.c|3",
                           "main|( )|b.c|1"}
            << QStringList{} << QStringList{} << QList<int>{} << QStringList{} << QStringList{}
            << QStringList{} << QStringList{"h@a.c:2"};
        // The first "()" in "operator()(int i)" is part of the name and the parameters start after
        // it. "(x)" has no name in front, so it can match nothing and is missing.
        QTest::newRow("operators' names, and a name that is only parameters")
            << QStringList{"Vec::operator()(int i)", "operator<(const Vec& o)", "(x)"}
            << QStringList{}
            << QStringList{"Vec::operator()|(int i)|v.cpp|3",
                           "Vec::operator<|(const Vec& o)|v.cpp|8"}
            << QStringList{} << QStringList{"(x)"} << QList<int>{2} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("overloads: the planned one is the method's, the others unplanned")
            << QStringList{"f(int a)", "g(char c)"} << QStringList{}
            << QStringList{"f|(int a)|a.cpp|1", "f|(double a)|a.cpp|5", "g|(int c)|a.cpp|9",
                           "g|(long c)|a.cpp|12"}
            << QStringList{} << QStringList{} << QList<int>{} << QStringList{"f(double a)@a.cpp:5"}
            << QStringList{} << QStringList{} << QStringList{"g(char c)@a.cpp:9"};
        // The nameless cell is not reported as missing, though it still takes number 1. A link
        // with an unknown or empty end, or from a method to itself, asks nothing of the code.
        QTest::newRow("links to missing cells and empty names are no uses")
            << QStringList{"f", "", "g"}
            << QStringList{"f -> borte", "borte -> f", "f -> ", " -> g", "f -> f"}
            << QStringList{"f|()|a.py|1", "g|()|a.py|4"} << QStringList{} << QStringList{}
            << QList<int>{} << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("uses the code does not make, calls the plan does not show")
            << QStringList{"a", "b", "c"} << QStringList{"a -> b", "a -> c", "a -> b"}
            << QStringList{"a|()|x.py|1", "b|()|x.py|5", "c|()|y.py|2", "d|()|y.py|8"}
            << QStringList{"0>1@2", "1>2@6", "0>3@3", "3>0@9"} << QStringList{} << QList<int>{}
            << QStringList{"d()@y.py:8"} << QStringList{"a → c@x.py:1"}
            << QStringList{"b() → c()@x.py:6"} << QStringList{};
        // "run" stands for both A.run and B.run. That B.run calls stop is enough, though A.run
        // does not.
        QTest::newRow("a use made by any of the name's definitions counts")
            << QStringList{"run", "stop"} << QStringList{"run -> stop"}
            << QStringList{"A.run|()|a.py|1", "B.run|()|b.py|1", "stop|()|c.py|1"}
            << QStringList{"1>2@3"} << QStringList{} << QList<int>{} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{};
        // Neither f has (char c), so both belong to the planned name. 1>0 is then a call from f to
        // f, just as 0>0 is, and neither is reported.
        QTest::newRow("recursion and calls between one name's definitions are no calls")
            << QStringList{"f(char c)"} << QStringList{}
            << QStringList{"f|()|a.cpp|1", "f|(int n)|a.cpp|4"} << QStringList{"0>0@2", "1>0@5"}
            << QStringList{} << QList<int>{} << QStringList{} << QStringList{} << QStringList{}
            << QStringList{"f(char c)@a.cpp:1"};
        // Both cells named b are missing, with numbers 1 and 2. The use a → b stays off the list
        // of unmade uses, since a method that is not defined cannot be called.
        QTest::newRow("twin cells are each missing; a use of a missing method is not listed")
            << QStringList{"a", "b", "b"} << QStringList{"a -> b"} << QStringList{"a|()|x.py|1"}
            << QStringList{} << QStringList{"b", "b"} << QList<int>{1, 2} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{};
    }
    void fiveLists() {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, links);
        QFETCH(QStringList, definitions);
        QFETCH(QStringList, calls);
        test::ExportApp t;
        planOf(t, cells, links);
        const CodeTree tree = treeOf(definitions);
        const CodeComparison c = compareWithCode(t.a().store, tree, callsOf(tree, calls));
        QTEST(shown(c.missingDefinitions), "missing");
        // Copied to a QList because QTEST needs the same type as the column was declared with.
        QTEST(QList<int>(c.missingCells.begin(), c.missingCells.end()), "missingCells");
        QTEST(shown(c.unplannedDefinitions), "unplanned");
        QTEST(shown(c.unmadeUses), "unmade");
        QTEST(shown(c.unplannedCalls), "notShown");
        QTEST(shown(c.differingParameters), "differing");
    }

    // One entry or two in every list, what the reading left out, and the report's words.
    void reportAsText() {
        test::ExportApp t;
        // slett has no definition and hjelp no cell. Both planned links lack a call in the code,
        // and les is planned with (int n) but takes (self).
        planOf(t, {"lagre", "les(int n)", "skriv", "slett"},
               {"lagre -> skriv", "les(int n) -> lagre"});
        CodeTree tree = treeOf({"Plan.lagre|()|plan.py|3", "Plan.les|(self)|plan.py|9",
                                "Plan.skriv|()|plan.py|14", "hjelp|()|util.py|1"});
        // The tree was not read from files, so its counts are set by hand. One and two are both
        // used, to bring out the singular "1 fil" as well as the plural "2 filer".
        tree.counts.filesRead = 2;
        tree.counts.filesWithErrors = 1;
        tree.counts.binarySkipped = 1;
        ResolvedCalls calls = callsOf(tree, {"0>3@4", "2>0@15"});
        calls.unresolved = 2;
        const CodeComparison c = compareWithCode(t.a().store, tree, calls);
        // The whole text is compared, blank lines and indents included. Counts that are zero, such
        // as the ambiguous calls, get no line of their own.
        QCOMPARE(comparisonText(c, tree), "Planen sammenlignet med koden\n"
                                          "Koden i mappen /kode/\n"
                                          "4 metoder i planen, 4 definisjoner i 2 filer i koden.\n"
                                          "1 fil har syntaksfeil og er lest så langt det gikk.\n"
                                          "Hoppet over 1 binærfil.\n"
                                          "Ikke tatt med: 2 kall av navn koden ikke definerer.\n"
                                          "\n"
                                          "Planlagt, men ikke definert (1)\n"
                                          "  slett\n"
                                          "\n"
                                          "Definert, men ikke planlagt (1)\n"
                                          "  hjelp() – util.py, linje 1\n"
                                          "\n"
                                          "Planlagt bruk som koden ikke gjør (2)\n"
                                          "  lagre → skriv – plan.py, linje 3\n"
                                          "  les(int n) → lagre – plan.py, linje 9\n"
                                          "\n"
                                          "Kall som planen ikke viser (1)\n"
                                          "  Plan.skriv() → Plan.lagre() – plan.py, linje 15\n"
                                          "\n"
                                          "Ulike parametre (1)\n"
                                          "  les(int n) – planlagt (int n), i koden (self) – "
                                          "plan.py, linje 9\n");
    }

    void everythingMatchingIsSaid() {
        test::ExportApp t;
        planOf(t, {"f"}, {});
        CodeTree tree = treeOf({"f|()|a.c|1"});
        tree.counts.filesRead = 1;
        const CodeComparison c = compareWithCode(t.a().store, tree, callsOf(tree, {}));
        QVERIFY(c.allMatch());
        // With nothing to report the five headings disappear altogether and one sentence takes
        // their place; the counts are all in the singular here.
        QCOMPARE(comparisonText(c, tree), "Planen sammenlignet med koden\n"
                                          "Koden i mappen /kode/\n"
                                          "1 metode i planen, 1 definisjon i 1 fil i koden.\n"
                                          "\n"
                                          "Planen og koden stemmer overens.\n");
        const std::string html = comparisonHtml(t.a(), c, tree);
        QVERIFY(html.find("Planen og koden stemmer overens.") != std::string::npos);
        // The page must leave out its headings too, and not show five empty lists under the
        // sentence.
        QVERIFY(html.find("<h2>") == std::string::npos);
    }

    // Names from the plan and the code, the folder and the project name are text on the page;
    // it is in the board's font and colours, and a planned method stands in its cell's colour.
    void reportAsHtml() {
        test::ExportApp t;
        t.a().store.projectName = "<P&>";
        // Read from the lowest byte up this is red EE, green FF and blue 00, so the page must say
        // #EEFF00, with the bytes turned round.
        t.a().canvas.setBackgroundColor(0x00FFEE); // red in the lowest byte
        // The cell's colour is kept as a number in text. 0x0000FF has its red byte full and must
        // come out as #FF0000.
        t.method("operator<(const A& a)", "", "", numberText(0x0000FF));
        t.method("mangler<T>");
        // operator< is defined with other parameters than planned and x&y is not planned, so
        // names, parameters and a file name with signs that HTML reserves all reach the page.
        CodeTree tree = treeOf({"Vec::operator<|(const B& b)|v<1>.cpp|7", "x&y|()|a.cpp|2"});
        tree.folder = "/kode/<m>/";
        const CodeComparison c = compareWithCode(t.a().store, tree, callsOf(tree, {}));
        const std::string html = comparisonHtml(t.a(), c, tree);
        const auto has = [&html](const std::string& part) {
            return html.find(part) != std::string::npos;
        };
        // Shows the whole entry at once: the cell's colour around the planned name, then the
        // planned and the actual parameters, then the place, each with its signs escaped.
        QVERIFY2(has("<span style=\"background-color:#FF0000\"><b>operator&lt;(const A&amp; "
                     "a)</b></span> – planlagt (const A&amp; a), i koden (const B&amp; b) – "
                     "<i>v&lt;1&gt;.cpp, linje 7</i>"),
                 html.c_str());
        QVERIFY(has("<b>mangler&lt;T&gt;</b>"));
        QVERIFY(has("<b>x&amp;y()</b> – <i>a.cpp, linje 2</i>"));
        QVERIFY(has("Prosjekt: &lt;P&amp;&gt;"));
        QVERIFY(has("Koden i mappen /kode/&lt;m&gt;/"));
        QVERIFY(has("font-family:'" + t.a().canvas.fontName() + "'"));
        QVERIFY(has("background-color:#EEFF00"));
        // Finding the escaped form does not rule out that the raw one stands elsewhere on the
        // page, so each text is also looked for unescaped.
        for (const char* raw : {"operator<", "mangler<", "x&y", "<P&>", "<m>", "v<1>"})
            QVERIFY2(!has(raw), raw);
        QVERIFY(has("<h2>Planlagt, men ikke definert (1)</h2>"));
        // When other lists have entries, an empty one keeps its heading with (0) and says that
        // there are none, unlike the page where everything matches.
        QVERIFY(has("<h2>Kall som planen ikke viser (0)</h2>\n<p>Ingen"));
    }
};

VIRLO_TEST(ComparisonTest)
#include "comparison_test.moc"
