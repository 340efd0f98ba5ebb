/*
 * Checks the plain-text summary of a plan: the block built for one method, the blocks copied to
 * the clipboard, and the blocks written to a file chosen in a dialog. Tests fill a fresh app with
 * methods and links, queue dialog answers in the scripted toolkit before the call that uses them,
 * then compare text, bytes and messages. The clipboard and file tests take buildMethodText as
 * their yardstick, so the layout itself rests on the tests that spell a block out and on the
 * fixture comparison at the end.
 */
#include <QTest>

#include <cerrno>

#include "core/cp1252.h"
#include "core/textfile.h"
#include "export/exportfixture.h"
#include "export/textsummary.h"
#include "files/projectcommands.h"
#include "files/projectfile.h"
#include "support/testmain.h"

using namespace virlo;
using test::readBytes;

namespace {

// The block of the example method: summary x, used by b, using nothing, procedure y.
const std::string kExampleBlock = "Metode: a\r\n"
                                  "\r\n"
                                  "Oppsummering: x\r\n"
                                  "\r\n"
                                  "'a' benytter:\r\n"
                                  "\t\r\n"
                                  "\t\r\n"
                                  "'a' blir brukt av:\r\n"
                                  "\t\r\n"
                                  "\tb\r\n"
                                  "\t\r\n"
                                  "Fremgangsmåte:\r\n"
                                  "y\r\n"
                                  "\r\n"
                                  "*************\r\n";

} // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own ExportApp, so no
// methods, links or queued answers carry over to the next.
class TextSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void blockOfOneMethod() {
        test::ExportApp t;
        t.method("a", "x", "y");
        t.method("b");
        // The first name uses the second: b uses a, so b stands under "blir brukt av" in the block
        // of a. The "benytter" list of a is empty and still keeps its two tab-only lines.
        t.link("b", "a");
        QCOMPARE(buildMethodText(t.a(), 0), kExampleBlock);
    }

    // Two byte-identical records are two methods, each with its own procedure.
    void twinRecordsShowTheirOwnProcedures() {
        test::ExportApp t;
        t.method("m", "s", "first");
        t.method("m", "s", "second");
        // The search text runs from the heading into the procedure, so the word must stand
        // directly under it. Name and summary are the same for both methods; a lookup by name
        // instead of index would show one procedure twice.
        QVERIFY(buildMethodText(t.a(), 0).find("Fremgangsmåte:\r\nfirst\r\n") != std::string::npos);
        QVERIFY(buildMethodText(t.a(), 1).find("Fremgangsmåte:\r\nsecond\r\n") !=
                std::string::npos);
    }

    // Stored names are listed as they stand: repeated pairs twice, links to a method that is
    // gone, quotes and line breaks unchanged, and an empty procedure as an empty line.
    void linkedNamesAsStored() {
        test::ExportApp t;
        t.method("it's\r\nmine", "s'", "");
        t.link("it's\r\nmine", "gone");
        t.link("other", "it's\r\nmine");
        // The same pair again, after an unrelated link. The expected "benytter" list is gone,
        // gone, then the method itself: the order in which the links were added, with nothing
        // merged.
        t.link("it's\r\nmine", "gone");
        // A link from the method to itself counts on both sides, so its name is expected in both
        // lists.
        t.link("it's\r\nmine", "it's\r\nmine");
        // Under the last heading, the first bare CRLF is the empty procedure and the second is the
        // blank line that precedes the asterisks.
        QCOMPARE(buildMethodText(t.a(), 0), std::string("Metode: it's\r\nmine\r\n"
                                                        "\r\n"
                                                        "Oppsummering: s'\r\n"
                                                        "\r\n"
                                                        "'it's\r\nmine' benytter:\r\n"
                                                        "\t\r\n"
                                                        "\tgone\r\n"
                                                        "\tgone\r\n"
                                                        "\tit's\r\nmine\r\n"
                                                        "\t\r\n"
                                                        "'it's\r\nmine' blir brukt av:\r\n"
                                                        "\t\r\n"
                                                        "\tother\r\n"
                                                        "\tit's\r\nmine\r\n"
                                                        "\t\r\n"
                                                        "Fremgangsmåte:\r\n"
                                                        "\r\n"
                                                        "\r\n"
                                                        "*************\r\n"));
    }

    void clipboardRunsBlocksTogetherAndTheFileEndsEachWithCrLf() {
        test::ExportApp t;
        t.method("a", "x", "y");
        t.method("b");
        t.link("b", "a");
        const std::string block0 = buildMethodText(t.a(), 0);
        const std::string block1 = buildMethodText(t.a(), 1);

        copySchemeText(t.a());
        QCOMPARE(t.toolkit.clipboardClears, 1);
        // No separator is needed here: a block ends its row of asterisks with CRLF, so the next
        // "Metode:" already starts on a new line.
        QCOMPARE(t.toolkit.clipboardText, block0 + block1);

        const std::string path = t.folder() + "plan.txt";
        t.toolkit.saveChoices.push_back(path);
        saveText(t.a());
        QCOMPARE(t.toolkit.saveDialogs.back().filter, "Tekstfiler (*.txt)|*.txt");
        QCOMPARE(t.toolkit.saveDialogs.back().defaultExtension, "txt");
        // The file has one more CRLF after each block, the last included, which leaves a blank
        // line under each row of asterisks. The expected text is encoded first because the file
        // holds Windows-1252, where the å of the last heading is a single byte.
        QCOMPARE(readBytes(path), encodeCp1252(block0 + "\r\n" + block1 + "\r\n"));
        QVERIFY(t.toolkit.messages.empty());
    }

    // Without methods the two exports differ: copying leaves the clipboard as it was, not even
    // cleared, while saving still writes the chosen file and so empties it.
    void emptyPlan() {
        test::ExportApp t;
        t.toolkit.clipboardText = "before";
        copySchemeText(t.a());
        QCOMPARE(t.toolkit.clipboardText, "before");
        QCOMPARE(t.toolkit.clipboardClears, 0);

        const std::string path = t.folder() + "empty.txt";
        test::writeBytes(path, "old content");
        t.toolkit.saveChoices.push_back(path);
        saveText(t.a());
        // Existence is checked separately, so that the empty content below means a file emptied,
        // not one removed.
        QVERIFY(fileExists(path));
        QCOMPARE(readBytes(path), "");
    }

    // The export names its own file only while it writes: Save goes on writing the project to
    // its file, whether the dialog was confirmed or cancelled.
    void saveStillWritesTheProjectFile() {
        test::ExportApp t;
        t.method("a");
        t.a().state.currentFileName = "project.vlp";
        t.a().state.currentFileFolder = t.folder();
        t.toolkit.saveChoices.push_back(t.folder() + "summary.txt");
        // No value stands for a cancelled dialog. The first export below gets summary.txt, the
        // second gets this.
        t.toolkit.saveChoices.push_back(std::nullopt);
        saveText(t.a());
        saveText(t.a());
        QCOMPARE(t.a().state.currentFileName, "project.vlp");
        QCOMPARE(t.a().state.currentFileFolder, t.folder());
        // This save opens no dialog: the two counted below belong to the exports. It can do so
        // only because name and folder are still set in the state after both of them.
        QCOMPARE(saveProject_Click(t.a()), SaveOutcome::Written);
        QCOMPARE(t.toolkit.saveDialogs.size(), size_t(2));
        QVERIFY(readBytes(t.folder() + "project.vlp").starts_with("<?xml"));
        QVERIFY(readBytes(t.folder() + "summary.txt").starts_with("Metode: a"));
    }

    void unwritableFileIsReported() {
        test::ExportApp t;
        t.method("a");
        // The folder in this path is not created, so writing fails with ENOENT, whose system text
        // the message must carry after its line break.
        const std::string path = t.folder() + "no such folder/plan.txt";
        t.toolkit.saveChoices.push_back(path);
        saveText(t.a());
        QCOMPARE(t.toolkit.messages.size(), size_t(1));
        const test::ShownMessage& m = t.toolkit.messages[0];
        QCOMPARE(m.text, "Filen '" + path + "' kunne ikke lagres.\n" + systemErrorText(ENOENT));
        QCOMPARE(m.icon, MessageIcon::Critical);
    }

    void charactersOutsideTheCodePageAreSaid() {
        test::ExportApp t;
        t.method("pil → høyre");
        const std::string path = t.folder() + "plan.txt";
        t.toolkit.saveChoices.push_back(path);
        saveText(t.a());
        // The arrow has no place in Windows-1252 and becomes "?", while ø becomes the byte F8. The
        // hex escape stops at the y, which is not a hex digit.
        QVERIFY(readBytes(path).starts_with("Metode: pil ? h\xF8yre\r\n"));
        // The replacement does not stop the export: the file is written, and one message tells of
        // the "?".
        QCOMPARE(t.toolkit.messages.size(), size_t(1));
        QVERIFY(t.toolkit.messages[0].text.find("\"?\"") != std::string::npos);
    }

    void summaryOfTheFixturePlan() {
        test::ExportApp t;
        QVERIFY(readProjectFile(t.a(), test::testDataPath("exports.vlp")));
        const std::string path = t.folder() + "exports.txt";
        t.toolkit.saveChoices.push_back(path);
        saveText(t.a());
        // Whole files are compared byte for byte, so an intended change of layout, line ends or
        // encoding needs exports.txt changed along with it.
        QCOMPARE(readBytes(path), readBytes(test::testDataPath("exports.txt")));
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
VIRLO_TEST(TextSummaryTest)
#include "textsummary_test.moc"
