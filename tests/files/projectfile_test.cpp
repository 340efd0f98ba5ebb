/*
 * Checks how a project goes from the store to a file and back, and what is left when either way
 * fails. Most tests put bytes or a built demo in place, call readProjectFile or writeProjectFile,
 * and compare the records, the state, the messages or the exact bytes. Reading ends in a
 * compressed board and writing in a check of what would not come back, so both can change or
 * report more than the plain text suggests. A test that needs its own settings has to write
 * virlo.cfg before TestApp::start. Failing disks are played by a file size limit and a folder that
 * takes no new files.
 */
#include <QDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

#include "board/gestures.h"
#include "core/codec.h"
#include "core/cp1252.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/textfile.h"
#include "files/projectfile.h"
#include "projectfixtures.h"
#include "support/filesizelimit.h"
#include "support/lockedfolder.h"
#include "support/testmain.h"

using namespace virlo;
using test::readBytes;
using test::writeBytes;

namespace {

// Shown when the settings in the text are missing or out of range. The read still counts as done
// and returns true, unlike a file that cannot be read at all.
constexpr const char* kParsingMessage =
    "Det oppstod problemer under parsing. Dokumentet vil antakelig ikke vises riktig.";

// Takes the names out of the records in store order, so a comparison covers both the number of
// methods and their order.
QStringList methodNames(const App& app) {
    QStringList names;
    for (const std::string& line : app.store.itemList.lines())
        names << QString::fromStdString(getTagValue(line, "methodName"));
    return names;
}

// Long descriptions are kept apart from the item records, so this needs the overload of
// getTagValue that is also given the store.
QStringList longDescriptions(const App& app) {
    QStringList texts;
    for (const std::string& line : app.store.itemList.lines())
        texts << QString::fromStdString(getTagValue(app.store, line, "longDescription"));
    return texts;
}

} // namespace

// Tests that need an App make their own TestApp, so no store, state or settings carry over from
// one test to the next.
class ProjectFileTest : public QObject {
    Q_OBJECT
private slots:
    void demoIsWrittenByteForByte() {
        test::TestApp t;
        t.start();
        test::buildDemo(*t.app);
        // The project is marked as changed so that isSaved further down can only be true because
        // the write set it.
        t.app->state.markModified();
        QVERIFY(writeProjectFile(*t.app, "demo.vlp", t.folder()));
        QCOMPARE(readBytes(t.folder() + "demo.vlp"), test::demoBytes());
        QVERIFY(t.app->state.isSaved);
        QVERIFY(t.toolkit.messages.empty());
        // Writing leaves the store as it was.
        QCOMPARE(methodNames(*t.app), QStringList({"Alpha", "Gamma"}));
        // The store keeps the bare link record; the white space of the file's layout is added only
        // to the written text.
        QCOMPARE(t.app->store.linkList.line(0), makeLinkRecord("Alpha", "Gamma"));
    }

    void demoScansBackToTheSameRecords() {
        // The file holds code page 1252 bytes while the scanner works on decoded text. Scanning
        // needs no App, so this looks at the records before the store or the compressing has
        // touched them.
        const ScannedProject p = scanProjectText(decodeCp1252(test::demoBytes()));
        QCOMPARE(p.projectName, "Demo");
        QCOMPARE(p.projectDescription, "Test");
        QCOMPARE(p.minimumCellWidth, 25.0f);
        QCOMPARE(p.maximumCellWidth, 50.0f);
        // QCOMPARE wants both sides to have the same type, hence the int16 values for the font
        // sizes.
        QCOMPARE(p.nameFontSize, std::int16_t{6});
        QCOMPARE(p.infoFontSize, std::int16_t{4});
        QCOMPARE(p.fontName, "Arial");
        QCOMPARE(p.methods.size(), size_t{2});
        // Records keep the white space of their element; the writer trims it away again.
        QCOMPARE(p.methods[0].record,
                 "\r\n\t" + makeItemRecord({" 120", " 80", "Alpha", "Beta", " 16777215", " 0"}) +
                     "\r\n\t\r\n");
        // The long description is taken out of the record into a field of its own; the record
        // above holds no trace of its text.
        QCOMPARE(p.methods[0].longDescription, "First line\r\nSecond line");
        QCOMPARE(p.methods[1].record,
                 "\r\n\t" + makeItemRecord({" 300", " 80", "Gamma", "", " 16777215", " 0"}) +
                     "\r\n\t\r\n");
        QCOMPARE(p.methods[1].longDescription, "");
        QCOMPARE(p.links,
                 std::vector<std::string>{"\r\n\t" + makeLinkRecord("Alpha", "Gamma") + "\r\n"});
    }

    // Reading ends with compressing the board, which brings the cells to the 10-unit margin:
    // the demo's cells move by (-110, -70) and everything else reads back as it was written.
    void demoReadsBackAndIsWrittenAgain() {
        test::TestApp t;
        t.start();
        // Marked as changed first, so that isSaved below shows that the read itself leaves the
        // project saved.
        t.app->state.markModified();
        QVERIFY(readProjectFile(*t.app, test::testDataPath("demo.vlp")));
        const Store& store = t.app->store;
        QVERIFY(t.app->state.isSaved);
        QVERIFY(t.toolkit.messages.empty());
        QCOMPARE(store.projectName, "Demo");
        QCOMPARE(store.projectDescription, "Test");
        QCOMPARE(methodNames(*t.app), QStringList({"Alpha", "Gamma"}));
        QCOMPARE(longDescriptions(*t.app), QStringList({"First line\r\nSecond line", ""}));
        const std::string& alpha = store.itemList.line(0);
        // Positions are compared as numbers because the compressing writes them anew: 120 - 110 =
        // 10, 80 - 70 = 10, and 300 - 110 = 190 for Gamma. The colour and fill style are not
        // touched and are compared as text, with the leading blank they have in the file.
        QCOMPARE(numberValue(getTagValue(alpha, "positionX")), 10.0);
        QCOMPARE(numberValue(getTagValue(alpha, "positionY")), 10.0);
        QCOMPARE(getTagValue(alpha, "shortDescription"), "Beta");
        QCOMPARE(getTagValue(alpha, "cellColor"), " 16777215");
        QCOMPARE(getTagValue(alpha, "cellFillStyle"), " 0");
        QCOMPARE(numberValue(getTagValue(store.itemList.line(1), "positionX")), 190.0);
        QCOMPARE(store.linkList.count(), 1);
        QCOMPARE(store.linkList.line(0), "\r\n\t" + makeLinkRecord("Alpha", "Gamma") + "\r\n");
        // The size lists run in step with the item and link lists, so two cells and one link give
        // two and one entries.
        QCOMPARE(store.sizeList.count(), 2);
        QCOMPARE(store.linkSizeList.count(), 1);

        std::string expected = test::demoBytes();
        // Each find takes the first match left in the text. "Y> 80<" is listed twice because both
        // cells stand at 80: the first pass changes Alpha's, and the second then finds Gamma's.
        // The new values keep the blank before the number, as the writer does.
        for (auto [from, to] : {std::pair{"X> 120<", "X> 10<"},
                                {"Y> 80<", "Y> 10<"},
                                {"X> 300<", "X> 190<"},
                                {"Y> 80<", "Y> 10<"}})
            expected.replace(expected.find(from), std::string_view(from).size(), to);
        QVERIFY(writeProjectFile(*t.app, "again.vlp", t.folder()));
        QCOMPARE(readBytes(t.folder() + "again.vlp"), expected);
        // A board already at the margin goes through a read and a write unchanged.
        QVERIFY(readProjectFile(*t.app, t.folder() + "again.vlp"));
        QVERIFY(writeProjectFile(*t.app, "third.vlp", t.folder()));
        QCOMPARE(readBytes(t.folder() + "third.vlp"), expected);
        QVERIFY(t.toolkit.messages.empty());
    }

    // Each row gives the text that follows a valid header and what the store must hold after the
    // read: the method names, their long descriptions and the number of links.
    void readerCases_data() {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<int>("links");
        const QString a = "<userMethod><methodName>A</methodName>"
                          "<longDescription>a1</longDescription></userMethod>";
        const QString b = "<userMethod><methodName>B</methodName>"
                          "<longDescription></longDescription></userMethod>";
        const QString ab = "<userLink><linkSource>A</linkSource><linkTarget>B</linkTarget>"
                           "</userLink>";
        // The same link stands here twice and both are kept: reading does not remove duplicates.
        QTest::newRow("elements on one line")
            << a + b + ab + ab << QStringList{"A", "B"} << QStringList{"a1", ""} << 2;
        QTest::newRow("laid out without the empty lines")
            << "<userMethod>\r\n\t<methodName>A</methodName>\r\n\t<longDescription>a1"
               "</longDescription>\r\n</userMethod>\r\n<userMethod>\r\n\t<methodName>B"
               "</methodName>\r\n</userMethod>\r\n<userLink>\r\n\t<linkSource>A"
               "</linkSource><linkTarget>B</linkTarget>\r\n</userLink>\r\n"
            << QStringList{"A", "B"} << QStringList{"a1", ""} << 1;
        // An empty element works as an end mark, so B is never read although it is complete.
        QTest::newRow("empty method element ends the methods")
            << a + "<userMethod></userMethod>" + b << QStringList{"A"} << QStringList{"a1"} << 0;
        QTest::newRow("empty link element ends the links")
            << a + b + ab + "<userLink></userLink>" + ab << QStringList{"A", "B"}
            << QStringList{"a1", ""} << 1;
        QTest::newRow("method without a long description element")
            << "<userMethod><methodName>A</methodName></userMethod>" + b << QStringList{"A", "B"}
            << QStringList{"", ""} << 0;
        // A method element ends at the first closing tag after its start. What is left of the long
        // description is then "x" without its own closing tag, which reads as an empty text. The
        // rest, from "y" on, opens no new method.
        QTest::newRow("long description holding the closing method tag is cut")
            << "<userMethod><methodName>A</methodName><longDescription>x</userMethod>y"
               "</longDescription></userMethod>"
            << QStringList{"A"} << QStringList{""} << 0;
        // The link to "Nobody" names no method that was read, so one link of the two is left.
        QTest::newRow("a link to a missing method is gone after the read")
            << a + b + ab +
                   "<userLink><linkSource>A</linkSource><linkTarget>Nobody</linkTarget></userLink>"
            << QStringList{"A", "B"} << QStringList{"a1", ""} << 1;
    }
    void readerCases() {
        QFETCH(QString, elements);
        QFETCH(QStringList, names);
        QFETCH(QStringList, descriptions);
        QFETCH(int, links);
        test::TestApp t;
        t.start();
        const std::string path = t.folder() + "case.vlp";
        // The settings in this header are within range, so any message would come from the
        // elements under test.
        writeBytes(path, test::kValidHeader + elements.toStdString());
        QVERIFY(readProjectFile(*t.app, path));
        QVERIFY(t.toolkit.messages.empty());
        QCOMPARE(methodNames(*t.app), names);
        QCOMPARE(longDescriptions(*t.app), descriptions);
        // A size entry missing or left over would put every later cell or link out of step with
        // its size, so both pairs of lists are compared.
        QCOMPARE(t.app->store.sizeList.count(), names.size());
        QCOMPARE(t.app->store.linkList.count(), links);
        QCOMPARE(t.app->store.linkSizeList.count(), links);
        // What the read dropped is not written again.
        QVERIFY(projectFileText(*t.app).find("Nobody") == std::string::npos);
    }

    void loadedLinksKeepTheirWhiteSpace() {
        test::TestApp t;
        t.start();
        // Loading leaves the line breaks and the tab around the link in its record, which makes it
        // a different text from the record addLink builds for cells 0 and 1.
        QVERIFY(readProjectFile(*t.app, test::testDataPath("demo.vlp")));
        // The loaded link is not the bare record, so linking Alpha to Gamma again adds one.
        addLink(*t.app, 0, 1);
        QCOMPARE(t.app->store.linkList.count(), 2);
        QVERIFY(!t.app->state.isSaved);
    }

    // A plan bigger than the pieces an open works in: every cell is moved to the corner by the
    // same amount, wherever the smallest position lies, and the board spans them all.
    void aBigPlanIsCompressedWhole() {
        test::TestApp t;
        t.start();
        std::string doc = test::kValidHeader;
        constexpr int kCells = 9000;
        // The smallest x lies in the last piece, the smallest y in the first.
        const auto xOf = [](int k) { return k == 8500 ? -3000 : (k * 7919) % 5000; };
        // Built the same way with 3000 values, so 2999 occurs and -40 is the smallest. The largest
        // product is about 942 million, still within a 32-bit int.
        const auto yOf = [](int k) { return k == 2 ? -40 : (k * 104729) % 3000; };
        for (int k = 0; k < kCells; ++k)
            doc += "<userMethod>" +
                   makeItemRecord({numberText(xOf(k)), numberText(yOf(k)), "M" + std::to_string(k),
                                   "", " 16777215", " 0"}) +
                   "<longDescription></longDescription></userMethod>\r\n";
        // Loads from a text in memory, so no file and no decoding take part in this test.
        loadProjectText(*t.app, doc);
        const TextList& items = t.app->store.itemList;
        QCOMPARE(items.count(), kCells);
        for (int k = 0; k < kCells; ++k) {
            // The smallest position goes to 10 and every other cell moves by as much. Cell 1
            // starts at x 2919 and must end at 2919 + 3000 + 10 = 5929; its y goes from 2729 to
            // 2729 + 40 + 10 = 2779.
            QCOMPARE(numberValue(getTagValue(items.line(k), "positionX")), xOf(k) + 3000.0 + 10);
            QCOMPARE(numberValue(getTagValue(items.line(k), "positionY")), yOf(k) + 40.0 + 10);
        }
        const float zoom = t.app->state.zoomFactor;
        const float margin = t.app->state.maximumCellWidth;
        // The board covers the distance between the outermost positions plus one maximum cell
        // width, all times the zoom: 4999 + 3000 = 7999 across and 2999 + 40 = 3039 down. The
        // 10-unit margin is not added.
        QCOMPARE(t.app->canvas.width(), (4999 + 3000 + margin) * zoom);
        QCOMPARE(t.app->canvas.height(), (2999 + 40 + margin) * zoom);
    }

    // The second file is smaller than the first, with one method and no link, so a list that was
    // added to instead of replaced shows in the counts.
    void readingTwiceLeavesNothingOfTheFirstRead() {
        test::TestApp t;
        t.start();
        t.app->state.selectedCell = 1;
        t.app->state.selectedLink = 0;
        QVERIFY(readProjectFile(*t.app, test::testDataPath("demo.vlp")));
        const std::string path = t.folder() + "second.vlp";
        writeBytes(path, test::kValidHeader +
                             "<userMethod><methodName>Solo</methodName><longDescription>s"
                             "</longDescription></userMethod>");
        QVERIFY(readProjectFile(*t.app, path));
        const Store& store = t.app->store;
        QCOMPARE(methodNames(*t.app), QStringList{"Solo"});
        QCOMPARE(longDescriptions(*t.app), QStringList{"s"});
        QCOMPARE(store.sizeList.count(), 1);
        QCOMPARE(store.linkList.count(), 0);
        QCOMPARE(store.linkSizeList.count(), 0);
        QCOMPARE(store.projectName, "P");
        QCOMPARE(store.projectDescription, "");
        QCOMPARE(t.app->state.selectedCell, -1);
        QCOMPARE(t.app->state.selectedLink, -1);
    }

    // Each row replaces the whole block of settings in the demo. In the first only the minimum
    // width is out of range, yet the good values beside it, 80, 9, 8 and Courier, are given up
    // too: the settings are taken together or not at all.
    void settingsOutOfRangeComeFromTheSettingsFile_data() {
        QTest::addColumn<QString>("settings");
        QTest::newRow("minimumCellWidth 0")
            << "<minimumCellWidth>0</minimumCellWidth><maximumCellWidth>80</maximumCellWidth>"
               "<nameFontSize>9</nameFontSize><infoFontSize>8</infoFontSize>"
               "<fontName>Courier</fontName>";
        // Font sizes are whole numbers, so 0.4 becomes 0, which is out of range even though the
        // number in the file is above zero.
        QTest::newRow("infoFontSize 0.4 rounds to 0")
            << "<minimumCellWidth>20</minimumCellWidth><maximumCellWidth>80</maximumCellWidth>"
               "<nameFontSize>9</nameFontSize><infoFontSize>.4</infoFontSize>";
        QTest::newRow("no settings at all") << "";
    }
    void settingsOutOfRangeComeFromTheSettingsFile() {
        QFETCH(QString, settings);
        test::TestApp t;
        // Written before start so that the program begins with these settings. Widths, sizes and
        // font all differ from the demo's and from those in the rows, so the checks can tell where
        // each value came from.
        writeBytes(t.folder() + "virlo.cfg",
                   "<minimumCellWidth>30</minimumCellWidth><maximumCellWidth>60"
                   "</maximumCellWidth><nameFontSize>7</nameFontSize><infoFontSize>5"
                   "</infoFontSize><fontName>Tahoma</fontName><doubleDraw>True</doubleDraw>"
                   "<actionKey>q</actionKey>");
        t.start();
        // Changed in memory only. Getting "q" back at the end shows that the settings file is read
        // again as a whole, not just for the widths and fonts a project file carries.
        t.app->state.actionKey = "z";
        std::string demo = test::demoBytes();
        // Cuts from the first setting up to the first method, so the project name before it and
        // the methods and link after it stay as they are.
        const size_t from = demo.find("<minimumCellWidth>");
        const size_t to = demo.find("<userMethod>");
        demo.replace(from, to - from, settings.toStdString());
        const std::string path = t.folder() + "bad.vlp";
        writeBytes(path, demo);
        QVERIFY(readProjectFile(*t.app, path));
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        QCOMPARE(t.toolkit.messages[0].text, kParsingMessage);
        QCOMPARE(t.toolkit.messages[0].title, "");
        QCOMPARE(t.toolkit.messages[0].icon, MessageIcon::Exclamation);
        QCOMPARE(t.toolkit.messages[0].buttons, MessageButtons::Ok);
        const State& s = t.app->state;
        QCOMPARE(s.minimumCellWidth, 30.0f);
        QCOMPARE(s.maximumCellWidth, 60.0f);
        QCOMPARE(s.nameFontSize, std::int16_t{7});
        QCOMPARE(s.infoFontSize, std::int16_t{5});
        QCOMPARE(t.app->canvas.fontName(), "Tahoma");
        QCOMPARE(s.actionKey, "q");
        // Bad settings do not cost the user the plan: methods and link are loaded as usual, and
        // the project counts as saved.
        QCOMPARE(methodNames(*t.app), QStringList({"Alpha", "Gamma"}));
        QCOMPARE(t.app->store.linkList.count(), 1);
        QVERIFY(s.isSaved);
    }

    void settingsOfTheFileAreTaken() {
        test::TestApp t;
        t.start();
        std::string demo = test::demoBytes();
        // The numbers 5, 4 and 7 are the lengths of the texts searched for and have to change with
        // them. Each find must hit, since replace throws on npos.
        demo.replace(demo.find("> 25<"), 5, ">12.5<");
        demo.replace(demo.find("> 6<"), 4, ">7.5<");
        demo.replace(demo.find(">Arial<"), 7, ">Verdana<");
        writeBytes(t.folder() + "own.vlp", demo);
        QVERIFY(readProjectFile(*t.app, t.folder() + "own.vlp"));
        QVERIFY(t.toolkit.messages.empty());
        QCOMPARE(t.app->state.minimumCellWidth, 12.5f);
        // The font size is rounded to a whole number, 7.5 to 8, while the cell width keeps its
        // fraction.
        QCOMPARE(t.app->state.nameFontSize, std::int16_t{8});
        QCOMPARE(t.app->canvas.fontName(), "Verdana");
    }

    void aTextThatIsNoProjectGivesAnEmptyBoard() {
        test::TestApp t;
        t.start();
        test::buildDemo(*t.app);
        writeBytes(t.folder() + "notes.txt", "Just some notes.\r\n");
        // The file can be read, so the read succeeds and the demo on the board gives way to an
        // empty project. Contrast the next test, where nothing could be read and the old project
        // stays.
        QVERIFY(readProjectFile(*t.app, t.folder() + "notes.txt"));
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        QCOMPARE(t.toolkit.messages[0].text, kParsingMessage);
        QCOMPARE(t.app->store.itemList.count(), 0);
        QCOMPARE(t.app->store.linkList.count(), 0);
        QCOMPARE(t.app->store.projectName, "");
    }

    void aFileThatCannotBeReadChangesNothing() {
        test::TestApp t;
        t.start();
        test::buildDemo(*t.app);
        t.app->state.markModified();
        std::string reason;
        // The reason comes back through the pointer and no message is expected of the reader
        // itself, which leaves the wording to the caller.
        QVERIFY(!readProjectFile(*t.app, t.folder(), &reason)); // a folder
        QVERIFY(!reason.empty());
        QCOMPARE(methodNames(*t.app), QStringList({"Alpha", "Gamma"}));
        QCOMPARE(t.app->store.linkList.count(), 1);
        QCOMPARE(t.app->store.projectName, "Demo");
        QVERIFY(!t.app->state.isSaved);
    }

    void aFailedSaveIsReportedAndKeepsTheProjectUnsaved() {
        test::TestApp t;
        t.start();
        test::buildDemo(*t.app);
        t.app->state.markModified();
        // The folder does not exist. The save has to report ENOENT with the full path and must not
        // create the folder, which the last check makes sure of.
        const std::string folder = t.folder() + "gone/";
        QVERIFY(!writeProjectFile(*t.app, "x.vlp", folder));
        QVERIFY(!t.app->state.isSaved);
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        const std::string& text = t.toolkit.messages[0].text;
        QVERIFY(text.find(folder + "x.vlp") != std::string::npos);
        QVERIFY(text.find(systemErrorText(ENOENT)) != std::string::npos);
        QCOMPARE(t.toolkit.messages[0].icon, MessageIcon::Critical);
        QVERIFY(!fileExists(folder));
    }

    void aSaveFailingMidwayKeepsThePreviousFile() {
        test::TestApp t;
        t.start();
        const std::string path = t.folder() + "demo.vlp";
        writeBytes(path, test::demoBytes());
        QVERIFY(readProjectFile(*t.app, path));
        // With 4000 characters the new text is certain to pass the limit of 2000 bytes set below,
        // so the write breaks off part-way.
        t.app->store.setLongDescription(1, std::string(4000, 'x'));
        t.app->state.markModified();
        {
            // The inner block ends the limit right after the save, so that the checks and the
            // clean-up run without it.
            test::FileSizeLimit limit(2000); // the new text is larger, the old file smaller
            QVERIFY(!writeProjectFile(*t.app, "demo.vlp", t.folder()));
        }
        QVERIFY(!t.app->state.isSaved);
        QCOMPARE(readBytes(path), test::demoBytes());
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        QVERIFY(t.toolkit.messages[0].text.find(path) != std::string::npos);
        // No temporary file is left beside it.
        QCOMPARE(QDir(QString::fromStdString(t.folder())).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"demo.vlp", "virlo.cfg"}));
    }

    // A folder that takes no new file: the plan is written in place. A disk without room for
    // it keeps the old file whole; one that fails part-way says the old plan may be lost.
    void aSaveInPlaceOnAFullDiskSaysWhatIsLeft_data() {
        QTest::addColumn<int>("oldProcedure"); // the length of the saved file's long description
        QTest::addColumn<bool>("oldKept");
        // The new plan holds 6000 characters and the limit is 4096 bytes, so neither row can be
        // written in full. Here the old file is small, so the new one needs more room; the lack of
        // it is found before the old text is touched.
        QTest::newRow("no room for the new plan") << 0 << true;
        // The old file, with over 9000 bytes, is larger than the new plan, so no extra room is
        // called for and the writing begins. It then breaks off at the limit, when the old text is
        // already partly overwritten.
        QTest::newRow("the disk fails part-way") << 9000 << false;
    }
    void aSaveInPlaceOnAFullDiskSaysWhatIsLeft() {
        QFETCH(int, oldProcedure);
        QFETCH(bool, oldKept);
        test::TestApp t;
        t.start();
        test::buildDemo(*t.app);
        t.app->store.setLongDescription(1, std::string(static_cast<size_t>(oldProcedure), 'o'));
        // Made with the same text and encoding the writer uses, and before the long description is
        // changed, so it is exactly what an earlier save would have left.
        const std::string before = encodeCp1252(projectFileText(*t.app));
        test::LockedFolder locked;
        // The file has to be put in place before lock, which keeps new files out of the folder.
        // The unlock comes after the save and before the checks, so a failed check cannot leave
        // the folder locked.
        locked.put("plan.vlp", before);
        t.app->store.setLongDescription(1, std::string(6000, 'n'));
        t.app->state.markModified();
        locked.lock();
        bool written = false;
        {
            test::FileSizeLimit limit(4096);
            written = writeProjectFile(*t.app, "plan.vlp", locked.folder());
        }
        locked.unlock();
        QVERIFY(!written);
        QVERIFY(!t.app->state.isSaved);
        QCOMPARE(readBytes(locked.folder() + "plan.vlp") == before, oldKept);
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        const std::string& text = t.toolkit.messages[0].text;
        QVERIFY(text.find("Endringene er ikke lagret.") != std::string::npos);
        // The warning that the old plan may be lost must appear when the old file is damaged, and
        // only then; a false alarm fails the test as well.
        QCOMPARE(text.find("kan være tapt") != std::string::npos, !oldKept);
    }

    // A character the code page lacks does not stop the save: the file is written, the project
    // counts as saved and one message tells of the loss. Omega has such characters in both name
    // and long description, Pil only in its long description, and the Norwegian letters of the
    // third method all have a place in the code page.
    void charactersOutsideTheCodePageAreWrittenAsQuestionMarks() {
        test::TestApp t;
        t.start();
        test::addMethod(*t.app, 10, 10, "Ωmega", "fin", "a → b");
        test::addMethod(*t.app, 90, 10, "Æble", "blå", "");
        test::addMethod(*t.app, 90, 90, "Pil", "", "x ≠ y");
        t.app->state.markModified();
        QVERIFY(writeProjectFile(*t.app, "p.vlp", t.folder()));
        QVERIFY(t.app->state.isSaved);
        const std::string bytes = readBytes(t.folder() + "p.vlp");
        QVERIFY(bytes.find("<methodName>?mega</methodName>") != std::string::npos);
        QVERIFY(bytes.find("a ? b") != std::string::npos);
        // The literal is split after \xC6 because the "b" that follows is itself a hex digit and
        // would be read as part of the escape.
        QVERIFY(bytes.find("<methodName>\xC6"
                           "ble</methodName>") != std::string::npos);
        // Told once, naming the methods concerned and no other.
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        const std::string& text = t.toolkit.messages[0].text;
        QVERIFY(text.find("\"?\"") != std::string::npos);
        // The message uses the name as it stands on the board, not the "?mega" of the file, so the
        // user can find the method.
        QVERIFY(text.find("'Ωmega'") != std::string::npos);
        QVERIFY(text.find("'Pil'") != std::string::npos);
        QVERIFY(text.find("Æble") == std::string::npos);
    }

    // The texts in these rows contain tags the reader looks for. A phrase in "named" must be in
    // the message after the save and one in "notNamed" must not.
    void textsHoldingTheFilesOwnTagsAreNamedAfterTheSave_data() {
        QTest::addColumn<QString>("alphaSummary");
        QTest::addColumn<QString>("alphaProcedure");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("notNamed");
        QTest::newRow("closing method tag: Gamma is lost too")
            << "Beta"
            << "see </userMethod> here" << QStringList{"'Alpha'", "'Gamma'"} << QStringList{};
        // The long description would come back as "a", cut at the tag inside it. The damage ends
        // there, so neither the other method nor the link may be mentioned.
        QTest::newRow("closing long description tag")
            << "Beta"
            << "a</longDescription>b" << QStringList{"'Alpha'"}
            << QStringList{"metoden 'Gamma'", "koblingen"};
        // The link's own notice contains 'Gamma' as its target, so the phrase ruled out has to
        // include the word "metoden" to mean a notice about the method.
        QTest::newRow("link tag in a summary swallows the link")
            << "<userLink>"
            << "" << QStringList{"'Alpha'", "koblingen fra 'Alpha' til 'Gamma'"}
            << QStringList{"metoden 'Gamma'"};
    }
    void textsHoldingTheFilesOwnTagsAreNamedAfterTheSave() {
        QFETCH(QString, alphaSummary);
        QFETCH(QString, alphaProcedure);
        QFETCH(QStringList, named);
        QFETCH(QStringList, notNamed);
        test::TestApp t;
        t.start();
        test::addMethod(*t.app, 120, 80, "Alpha", alphaSummary.toStdString(),
                        alphaProcedure.toStdString());
        test::addMethod(*t.app, 300, 80, "Gamma", "", "");
        test::addLinkRecord(*t.app, "Alpha", "Gamma");
        t.app->state.markModified();
        QVERIFY(writeProjectFile(*t.app, "p.vlp", t.folder()));
        // The notice is a warning about the next read, not a failed save, so the project still
        // counts as saved.
        QVERIFY(t.app->state.isSaved);
        // The file is kept as written; the format does not change.
        QVERIFY(readBytes(t.folder() + "p.vlp").find(alphaProcedure.toStdString()) !=
                std::string::npos);
        // However many methods and links are concerned, they share a single message.
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        const QString text = QString::fromStdString(t.toolkit.messages[0].text);
        for (const QString& n : named)
            QVERIFY2(text.contains(n), qPrintable(text));
        for (const QString& n : notNamed)
            QVERIFY2(!text.contains(n), qPrintable(text));
    }

    // The check after a save names only what really will not come back.
    void headerTextsAreNamedOnlyWhenTheyDoNotComeBack_data() {
        QTest::addColumn<QString>("widths"); // settings file lines
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<QString>("named"); // empty: no notice at all
        const QString plainWidths = "<minimumCellWidth>25</minimumCellWidth>"
                                    "<maximumCellWidth>50</maximumCellWidth>";
        // These widths lose digits when they are written, but that is no loss worth a notice, so
        // the check must allow for the rounding.
        QTest::newRow("widths with more digits than the file keeps")
            << "<minimumCellWidth>12.345678</minimumCellWidth>"
               "<maximumCellWidth>50.0000001</maximumCellWidth>"
            << "Test"
            << "Arial"
            << "";
        // The size in the description is 9 while the settings file gives 6, so a reader that took
        // it for the setting would end up with another font size.
        QTest::newRow("a setting's tag in the description")
            << plainWidths << "<nameFontSize>9</nameFontSize>"
            << "Arial"
            << "prosjektnavnet eller prosjektbeskrivelsen";
        // Read back, this name would stop at the first closing tag and become "Ari".
        QTest::newRow("the font name holding its own closing tag") << plainWidths << "Test"
                                                                   << "Ari</fontName>al"
                                                                   << "skriftnavnet";
        QTest::newRow("tags like the file's own but not them")
            << plainWidths << "<userMethod <projectName/> </fontNameX> <nameFontSize"
            << "Arial"
            << "";
        // An extra opening tag inside the name does no harm: the value runs from the real opening
        // tag to the closing one and comes back whole.
        QTest::newRow("a header tag that still comes back") << plainWidths << "Test"
                                                            << "Arial<fontName>"
                                                            << "";
    }
    void headerTextsAreNamedOnlyWhenTheyDoNotComeBack() {
        QFETCH(QString, widths);
        QFETCH(QString, description);
        QFETCH(QString, fontName);
        QFETCH(QString, named);
        test::TestApp t;
        // Only the widths vary by row; the rest is fixed and valid. It has to be there before
        // start, which takes the settings from it.
        writeBytes(t.folder() + "virlo.cfg",
                   widths.toStdString() + "<nameFontSize>6</nameFontSize><infoFontSize>4" +
                       "</infoFontSize><fontName>Arial</fontName><doubleDraw>True</doubleDraw>");
        t.start();
        test::buildDemo(*t.app);
        t.app->store.projectDescription = description.toStdString();
        // The font name is set on the canvas, which is where the written header takes it from.
        t.app->canvas.setFontName(fontName.toStdString());
        QVERIFY(writeProjectFile(*t.app, "p.vlp", t.folder()));
        if (named.isEmpty()) {
            QCOMPARE(t.toolkit.messages.size(), size_t{0});
            return;
        }
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        const QString text = QString::fromStdString(t.toolkit.messages[0].text);
        QVERIFY2(text.contains(named), qPrintable(text));
        // A bad font name must not be blamed on the project name or description as well. The
        // message text is printed with each failure, since the row name alone does not show what
        // was reported.
        if (named == "skriftnavnet")
            QVERIFY2(!text.contains("prosjektnavnet"), qPrintable(text));
    }
};

VIRLO_TEST(ProjectFileTest)
#include "projectfile_test.moc"
