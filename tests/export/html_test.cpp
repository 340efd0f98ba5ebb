/*
 * Checks the HTML export from its smallest pieces up to the saved bytes: colour codes and cells
 * first, then the page of one method, then the document written through the save command. A test
 * starts its own program, adds methods and links to the store, and compares the text built from
 * them. Methods are addressed by their index in the order they were added, starting at 0, while
 * links name their ends by text. The save tests queue a path as the dialog's answer before they
 * call the command, then read the file back or look at the message shown.
 */
#include <QDir>
#include <QTest>

#include "core/cp1252.h"
#include "export/exportfixture.h"
#include "export/htmlexport.h"
#include "export/htmlpages.h"
#include "files/projectfile.h"
#include "support/testmain.h"

using namespace virlo;
using test::readBytes;

namespace {

std::string cell(const std::string& code, const std::string& name) {
    // The line ending and tab belong to the cell, so cells can be joined with + to spell out a
    // row.
    return "<td bgcolor=\"" + code + "\" height=\"110%\"><b>" + name + "</b></td>\r\n\t";
}

// The "Bruker:" table of method i, up to "<h4>Brukes av:".
std::string usedTable(const App& app, int i) {
    // The returned text starts right after the first heading's line ending and tab. Both headings
    // have to be in the page; methodWithoutLinks shows that they are there even for a method
    // without links.
    const std::string html = buildMethodHtml(app, i);
    const std::string start = "<h4>Bruker:</h4>\r\n\t";
    const size_t from = html.find(start) + start.size();
    return html.substr(from, html.find("<h4>Brukes av:") - from);
}

} // namespace

class HtmlTest : public QObject {
    Q_OBJECT
private slots:
    void colourCodes_data() {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("code");
        QTest::newRow("no method") << 0 << "#000000";
        QTest::newRow("light grey") << 12632256 << "#C0C0C0";
        QTest::newRow("dark grey") << 8421504 << "#808080";
        // The lowest byte of the number is red and the third byte is blue, the reverse of the HTML
        // order: 16711680 is 0xFF0000 and comes out as #0000FF.
        QTest::newRow("blue") << 16711680 << "#0000FF";
        QTest::newRow("green") << 65280 << "#00FF00";
        QTest::newRow("cyan") << 16776960 << "#00FFFF";
        QTest::newRow("red") << 255 << "#FF0000";
        QTest::newRow("magenta") << 16711935 << "#FF00FF";
        QTest::newRow("yellow") << 65535 << "#FFFF00";
        QTest::newRow("white") << 16777215 << "#FFFFFF";
        // 16777216 is 0x1000000, one above white and seven hex digits long. The code keeps six
        // digits and ends in 10, the first two of the seven.
        QTest::newRow("seven digits") << 16777216 << "#000010";
    }
    void colourCodes() {
        QFETCH(int, colour);
        QFETCH(QString, code);
        QCOMPARE(QString::fromStdString(colourCode(colour)), code);
    }

    void snippets() {
        // With the flags off only the line ending is added, and the colour goes unused. The first
        // and fourth flags together give the coloured cell in bold, the two between them add
        // italics and underline inside the bold, and the last flag puts a break after the cell.
        QCOMPARE(htmlCell("text", false, false, false, false, 0, false), "text\r\n\t");
        QCOMPARE(htmlCell("n", true, false, false, true, 255, false), cell("#FF0000", "n"));
        QCOMPARE(htmlCell("t", true, true, true, true, 65280, true),
                 "<td bgcolor=\"#00FF00\" height=\"110%\"><b><i><u>t</u></i></b></td><br/>\r\n\t");
    }

    void methodWithoutLinks() {
        test::ExportApp t;
        t.method("m", "s", "p\r\nq");
        // Without links the table is still written, with no row in it, and "Ingen" follows outside
        // the font tag.
        const std::string empty = "<font face=\"Arial\"><table border></table></font>Ingen";
        QCOMPARE(buildMethodHtml(t.a(), 0),
                 "<h1>m</h1>\r\n\t<p><pre>s</pre></p><p><small><pre>p\r\nq</pre></small></p>"
                 "<h4>Bruker:</h4>\r\n\t" +
                     empty + "<h4>Brukes av:</h4>\r\n\t" + empty + "<hr />");
    }

    // Five cells fill a row; the sixth opens the next. Each cell has the colour of the last
    // method of its name, and black when there is none.
    void rowsOfLinkedMethods() {
        test::ExportApp t;
        t.method("m");
        t.method("a", "", "", numberText(255));
        // The leading space is deliberate input: the colour is still read as 65280, green.
        t.method("b", "", "", " 65280");
        // A second "a", at index 3. Cells named "a" take its yellow and not the red of index 1.
        t.method("a", "", "", numberText(65535));
        // Repeated targets are kept, so five links give five cells. The full row is closed without
        // an empty one opened after it.
        for (const char* target : {"a", "b", "gone", "a", "b"})
            t.link("m", target);
        const std::string row = cell("#FFFF00", "a") + cell("#00FF00", "b") +
                                cell("#000000", "gone") + cell("#FFFF00", "a") +
                                cell("#00FF00", "b");
        QCOMPARE(usedTable(t.a(), 0),
                 "<font face=\"Arial\"><table border><tr>" + row + "</tr></table></font>");
        // The sixth cell is a link from the method to itself. It is white because the fixture's
        // default colour is used when none is given.
        t.link("m", "m");
        QCOMPARE(usedTable(t.a(), 0), "<font face=\"Arial\"><table border><tr>" + row +
                                          "</tr><tr>" + cell("#FFFFFF", "m") +
                                          "</tr></table></font>");
        QCOMPARE(methodIndexOf(t.a(), "a"), 3);
        QCOMPARE(methodIndexOf(t.a(), "gone"), -1);
    }

    void projectTextsAreEscaped() {
        test::ExportApp t;
        t.method("List<T> & co", "a < b", "x > y");
        t.method("user");
        t.link("user", "List<T> & co");
        // The quotes matter here: the font name is written inside a quoted attribute, which an
        // unescaped quote would end early.
        t.a().canvas.setFontName("My \"Font\" & <X>");
        const std::string html = buildMethodHtml(t.a(), 0);
        QVERIFY(html.starts_with("<h1>List&lt;T&gt; &amp; co</h1>\r\n\t<p><pre>a &lt; b</pre></p>"
                                 "<p><small><pre>x &gt; y</pre></small></p>"));
        QVERIFY(html.find("<font face=\"My &quot;Font&quot; &amp; &lt;X&gt;\">") !=
                std::string::npos);
        // The name is escaped in the table of a method that links to it too, not just on its own
        // page.
        QVERIFY(buildMethodHtml(t.a(), 1).find(cell("#FFFFFF", "List&lt;T&gt; &amp; co")) !=
                std::string::npos);
    }

    // Two byte-identical records are two methods: each page shows its own procedure, in the
    // method's fragment and in the document.
    void twinRecordsShowTheirOwnProcedures() {
        test::ExportApp t;
        t.method("m", "s", "first");
        t.method("m", "s", "second");
        // Makes sure that the two records really are equal. A lookup by record text would then
        // find index 0 for both and show "first" twice.
        QCOMPARE(t.a().store.itemList.line(0), t.a().store.itemList.line(1));
        QVERIFY(buildMethodHtml(t.a(), 0).find("<pre>first</pre>") != std::string::npos);
        QVERIFY(buildMethodHtml(t.a(), 1).find("<pre>second</pre>") != std::string::npos);
        const std::string document = htmlDocument(t.a());
        const size_t first = document.find("<pre>first</pre>");
        QVERIFY(first != std::string::npos);
        // The search starts where "first" was found, so this also holds the document to the order
        // of the methods.
        QVERIFY(document.find("<pre>second</pre>", first) != std::string::npos);
    }

    void documentOfAnEmptyPlan() {
        test::ExportApp t;
        t.a().store.projectName = "P & Q";
        // The ø takes two bytes in the source text but one in the file, which is written in code
        // page 1252. The comparison is by bytes, so encoding and line endings count.
        t.a().store.projectDescription = "første\r\nandre";
        const std::string path = t.folder() + "plan.html";
        t.toolkit.saveChoices.push_back(path);
        saveHtml(t.a());
        QCOMPARE(t.toolkit.saveDialogs.back().filter, "HTML-dokumenter (*.html)|*.html");
        QCOMPARE(t.toolkit.saveDialogs.back().defaultExtension, "html");
        QCOMPARE(readBytes(path), encodeCp1252("<html><body>\r\n"
                                               "<h1>P &amp; Q</h1>\r\n"
                                               "<big><pre>første\r\nandre</pre></big><hr />\r\n"
                                               "</body></html>\r\n"));
        // Exporting must not make the HTML file the current project file, or a later save of the
        // project could go to it.
        QVERIFY(t.a().state.currentFileName.empty());
        QVERIFY(t.a().state.currentFileFolder.empty());
    }

    void documentOfTheFixturePlan() {
        test::ExportApp t;
        // The plan has to load before its export means anything, so a failed read ends the test
        // here.
        QVERIFY(readProjectFile(t.a(), test::testDataPath("exports.vlp")));
        const std::string path = t.folder() + "exports.html";
        t.toolkit.saveChoices.push_back(path);
        saveHtml(t.a());
        QCOMPARE(readBytes(path), readBytes(test::testDataPath("exports.html")));
    }

    void unwritableDocumentIsReported() {
        test::ExportApp t;
        // A folder stands where the file should go.
        const std::string path = t.folder() + "taken.html";
        // A folder with the chosen name makes the write fail whatever rights the user running the
        // test has.
        QVERIFY(QDir().mkdir(QString::fromStdString(path)));
        t.toolkit.saveChoices.push_back(path);
        saveHtml(t.a());
        QCOMPARE(t.toolkit.messages.size(), size_t(1));
        QCOMPARE(t.toolkit.messages[0].text,
                 "Filen '" + path + "' kunne ikke lagres.\nNavnet er en mappe, ikke en fil.");
    }
};

// The class is declared in a .cpp, so its generated moc code is included after it, where the class
// is known.
VIRLO_TEST(HtmlTest)
#include "html_test.moc"
