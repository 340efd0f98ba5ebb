/*
 * Checks the temporary page that shows either the whole project or the selected method, and the
 * layout of the window around it. The page is built as text from the store and the selected cell,
 * then written as VirloTemp.html in the toolkit's current directory, which the program remembers
 * as its temp folder once the write succeeds. The tests set that directory first, since it decides
 * where the page goes. Failed writes give no path and a message.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <filesystem>

#include "core/cp1252.h"
#include "export/exportfixture.h"
#include "export/htmlpages.h"
#include "export/methodinfo.h"
#include "support/testmain.h"

using namespace virlo;
using test::readBytes;

class MethodInfoTest : public QObject {
    Q_OBJECT
private slots:
    void pageOfAnEmptyProject() {
        test::ExportApp t;
        t.toolkit.currentDirectory = t.folder();
        t.a().store.projectName = "Navn <1>";
        t.a().store.projectDescription = "Beskrivelse";
        std::optional<std::string> path = writeMethodInfoPage(t.a());
        QCOMPARE(path, t.folder() + "VirloTemp.html");
        QCOMPARE(t.a().state.tempFolder, t.folder());
        QCOMPARE(readBytes(*path), "<html><body><h1>Navn &lt;1&gt;</h1><big><pre>Beskrivelse"
                                   "</pre></big><hr /></body></html>\r\n");
    }

    void pagesOfTheProjectAndOfTheSelectedMethod() {
        test::ExportApp t;
        t.toolkit.currentDirectory = t.folder();
        t.method("Mørkegrå", "blå", "Fremgangsmåte");
        t.method("b");
        t.link("b", "Mørkegrå");
        // With no cell selected the project's heading comes first, followed by the methods' pages
        // in store order.
        QCOMPARE(methodInfoPage(t.a()), "<html><body><h1></h1><big><pre></pre></big><hr />" +
                                            buildMethodHtml(t.a(), 0) + buildMethodHtml(t.a(), 1) +
                                            "</body></html>");
        t.a().state.selectedCell = 0;
        std::optional<std::string> path = writeMethodInfoPage(t.a());
        QVERIFY(path);
        // The page of a single method has a line ending and a tab after the body tag, unlike the
        // project page, and the file gets one more line ending at its end.
        QCOMPARE(readBytes(*path), encodeCp1252("<html><body>\r\n\t" + buildMethodHtml(t.a(), 0) +
                                                "</body></html>\r\n"));
        // A selection that names no line any more shows the project.
        t.a().state.selectedCell = 2;
        // Two methods have the indexes 0 and 1, so 2 is the first index past the end.
        QVERIFY(methodInfoPage(t.a()).starts_with("<html><body><h1>"));
    }

    void aLinkLeftAtThePageIsReplacedNotFollowed() {
        test::ExportApp t;
        t.toolkit.currentDirectory = t.folder();
        const std::string victim = t.folder() + "victim.txt";
        test::writeBytes(victim, "keep me");
        // Writing straight through the link would overwrite victim.txt. The page must take the
        // link's place as a plain file.
        std::filesystem::create_symlink(victim, t.folder() + "VirloTemp.html");
        QVERIFY(writeMethodInfoPage(t.a()));
        QCOMPARE(readBytes(victim), "keep me");
        QVERIFY(!std::filesystem::is_symlink(t.folder() + "VirloTemp.html"));
        QVERIFY(readBytes(t.folder() + "VirloTemp.html").starts_with("<html><body>"));
        // Deleting removes the page only.
        removeMethodInfoPage(t.folder() + "VirloTemp.html");
        QVERIFY(!QFile::exists(QString::fromStdString(t.folder() + "VirloTemp.html")));
        QCOMPARE(readBytes(victim), "keep me");
        removeMethodInfoPage(t.folder() + "VirloTemp.html"); // already gone: nothing happens
    }

    void aFolderThatCannotBeWrittenIsSaid() {
        test::ExportApp t;
        t.a().state.tempFolder = "/earlier/";
        // The folder is never created, so the file cannot be opened there.
        t.toolkit.currentDirectory = t.folder() + "gone/";
        QVERIFY(!writeMethodInfoPage(t.a()));
        // The remembered folder changes only when a page was written; after a failure it still
        // names the earlier one.
        QCOMPARE(t.a().state.tempFolder, "/earlier/");
        QCOMPARE(t.toolkit.messages.size(), size_t(1));
        QVERIFY(t.toolkit.messages[0].text.find(t.folder() + "gone/VirloTemp.html") !=
                std::string::npos);

        // An empty directory name is refused as well, with a message of its own, rather than
        // writing to some other place.
        t.toolkit.currentDirectory.clear();
        QVERIFY(!writeMethodInfoPage(t.a()));
        QCOMPARE(t.toolkit.messages.size(), size_t(2));
    }

    void layoutOnResize_data() {
        QTest::addColumn<float>("w");
        QTest::addColumn<float>("h");
        QTest::addColumn<float>("buttonLeft");
        QTest::addColumn<float>("buttonTop");
        QTest::addColumn<float>("viewWidth");
        QTest::addColumn<float>("viewHeight");
        QTest::newRow("first size") << 11505.f << 8820.f << 5145.f << 7590.f << 11025.f << 7110.f;
        // The button is centred and the view fills what is left: left is (4000 - 1215) / 2 =
        // 1392.5, top is 3000 - 1230 = 1770, and the view is 4000 - 480 = 3520 by 3000 - 1710 =
        // 1290.
        QTest::newRow("odd width") << 4000.f << 3000.f << 1392.5f << 1770.f << 3520.f << 1290.f;
        // The view would be -180 by -710 here and is held at 0, while the button's position may go
        // negative.
        QTest::newRow("too small") << 300.f << 1000.f << -457.5f << -230.f << 0.f << 0.f;
    }
    void layoutOnResize() {
        QFETCH(float, w);
        QFETCH(float, h);
        const MethodInfoLayout l = methodInfoLayout(w, h);
        // QTEST compares with the column of that name in the current row.
        QTEST(l.buttonLeft, "buttonLeft");
        QTEST(l.buttonTop, "buttonTop");
        QTEST(l.viewWidth, "viewWidth");
        QTEST(l.viewHeight, "viewHeight");
    }
};

VIRLO_TEST(MethodInfoTest)
#include "methodinfo_test.moc"
