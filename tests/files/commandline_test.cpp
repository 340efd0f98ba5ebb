/*
 * Starts the test app with a command line and checks what becomes of the path in it. A readable
 * plan is loaded and becomes the current project file, so a later save goes back to it; a path
 * that cannot be opened ends the program with a message; a missing file leaves an empty plan and
 * no current file. The tests write the files they need before the start, and queue answers before
 * the call that asks.
 */
#include <QDir>
#include <QTest>

#include "board/gestures.h"
#include "core/cp1252.h"
#include "files/projectcommands.h"
#include "files/projectfile.h"
#include "projectfixtures.h"
#include "support/testmain.h"

using namespace virlo;

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // The plan named becomes the current project file, as one chosen with "Åpne": "Lagre" writes
    // it back in place, with its backup, and the caption names it.
    void opensTheNamedFileAsTheCurrentOne_data() {
        // The columns are byte arrays, not QString, so that the Latin-1 row reaches the program
        // with its F8 byte intact instead of being converted.
        QTest::addColumn<QByteArray>("commandLine");
        QTest::addColumn<QByteArray>("fileName");
        // The temporary folder is known only once the test runs, so {folder} stands in for it and
        // is replaced there.
        QTest::newRow("quoted path with spaces")
            << QByteArray("\"{folder}my plans/demo project.vlp\"")
            << QByteArray("demo project.vlp");
        // Without quotes the spaces do not split the line: all of it is taken as one path.
        QTest::newRow("the same path unquoted")
            << QByteArray("{folder}my plans/demo project.vlp") << QByteArray("demo project.vlp");
        QTest::newRow("relative to the working folder")
            << QByteArray("my plans/demo project.vlp") << QByteArray("demo project.vlp");
        // Not UTF-8: the name is the bytes it is.
        QTest::newRow("a name in Latin-1 bytes")
            << QByteArray("{folder}my plans/l\xf8nn.vlp") << QByteArray("l\xf8nn.vlp");
    }
    void opensTheNamedFileAsTheCurrentOne() {
        QFETCH(QByteArray, commandLine);
        QFETCH(QByteArray, fileName);
        test::TestApp t;
        const std::string folder = t.folder() + "my plans/";
        QDir().mkpath(QString::fromStdString(folder));
        const std::string line =
            commandLine.replace("{folder}", QByteArray::fromStdString(t.folder())).toStdString();
        const std::string path = folder + fileName.toStdString();
        test::writeBytes(path, test::demoBytes());
        // The working folder belongs to the whole process. It is set just for the start, which the
        // relative row depends on, and put back before the first check, because a failing QCOMPARE
        // returns at once and would leave it changed for later tests.
        const QString workingFolder = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(t.folder()));
        t.start(line);
        QDir::setCurrent(workingFolder);
        const State& s = t.app->state;
        QVERIFY(!t.toolkit.ended);
        QVERIFY(t.toolkit.messages.empty());
        QCOMPARE(t.app->store.itemList.count(), 2);
        QCOMPARE(t.app->store.linkList.count(), 1);
        QCOMPARE(t.app->store.projectName, "Demo");
        QVERIFY(s.isSaved);
        QCOMPARE(s.currentFileName, fileName.toStdString());
        // The folder is expected in full and with its closing slash for the relative row too,
        // although the command line there names only "my plans/".
        QCOMPARE(s.currentFileFolder, folder);
        canvas_MouseMove(*t.app, 0, 0, 10, 20);
        // Only the beginning is compared, since more text may follow the file name in the caption.
        QVERIFY(t.toolkit.caption().starts_with("Virlo: Demo (" + fileName.toStdString() + ")"));
        // The plan is marked as changed, then saved without a dialog. The backup beside it must
        // hold the bytes opened, and the file itself the plan as it is now written.
        t.app->state.markModified();
        QCOMPARE(saveProject_Click(*t.app), SaveOutcome::Written);
        QVERIFY(t.toolkit.saveDialogs.empty());
        QCOMPARE(test::readBytes(path + "~"), test::demoBytes());
        QCOMPARE(test::readBytes(path), encodeCp1252(projectFileText(*t.app)));
    }

    // The plan opened this way is watched as "Åpne" watches it: another program's change since
    // is asked about before "Lagre" overwrites it.
    void anotherWritersChangeIsAskedAbout() {
        test::TestApp t;
        const std::string path = t.folder() + "demo.vlp";
        test::writeBytes(path, test::demoBytes());
        t.start(path);
        // The extra line end changes the size of the file, so the difference does not hang on the
        // clock.
        const std::string theirs = test::demoBytes() + "\r\n";
        test::writeBytes(path, theirs);
        t.toolkit.answers = {Answer::No};
        // Answering Nei makes the save Failed, not Cancelled, and the other program's bytes stay
        // in the file.
        QCOMPARE(saveProject_Click(*t.app), SaveOutcome::Failed);
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        QCOMPARE(test::readBytes(path), theirs);
    }

    void failuresEndTheProgram_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("shown");
        // A lone quote has no partner to strip, so the message shows it as given.
        QTest::newRow("a single double quote") << "\""
                                               << "\"";
        // Here the pair of quotes is stripped: the message shows the bare folder path. A folder
        // exists but cannot be read as a plan.
        QTest::newRow("a folder, quoted") << "\"{folder}\""
                                          << "{folder}";
    }
    void failuresEndTheProgram() {
        QFETCH(QString, commandLine);
        QFETCH(QString, shown);
        test::TestApp t;
        const QString folder = QString::fromStdString(t.folder());
        // The replacement changes the fetched value in place; the expected text gets the same
        // folder below, so both sides name the same path.
        t.start(commandLine.replace("{folder}", folder).toStdString());
        QVERIFY(t.toolkit.ended);
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& m = t.toolkit.messages[0];
        QCOMPARE(m.title, "Gale parametre");
        QCOMPARE(QString::fromStdString(m.text), "En feil oppstod under åpning av filen: '" +
                                                     shown.replace("{folder}", folder) + "'");
        QCOMPARE(m.icon, MessageIcon::Critical);
        QCOMPARE(m.buttons, MessageButtons::Ok);
    }

    // Unlike a folder, a path to nothing does not end the program: the start goes on with the
    // parsing message and an empty, saved plan, and creates no file at that path.
    void aMissingFileReadsAsAnEmptyDocument() {
        test::TestApp t;
        const std::string path = t.folder() + "no such file.vlp";
        t.start(path);
        QVERIFY(!t.toolkit.ended);
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        QCOMPARE(
            t.toolkit.messages[0].text,
            "Det oppstod problemer under parsing. Dokumentet vil antakelig ikke vises riktig.");
        QCOMPARE(t.app->store.itemList.count(), 0);
        QVERIFY(t.app->state.isSaved);
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
        // No file was read, so none is the current one: the first save asks for a name.
        QCOMPARE(t.app->state.currentFileName, "");
        // No save choice is queued, so the dialog comes back as cancelled. That it was shown at
        // all proves that the missing path was not kept as the target.
        QCOMPARE(saveProject_Click(*t.app), SaveOutcome::Cancelled);
        QCOMPARE(t.toolkit.saveDialogs.size(), size_t{1});
    }

    // An empty line is no path at all: it gives neither the parsing message of a missing file nor
    // the ending of a failed open.
    void noCommandLineOpensNothing() {
        test::TestApp t;
        t.start("");
        QVERIFY(!t.toolkit.ended);
        QVERIFY(t.toolkit.messages.empty());
    }
};

VIRLO_TEST(CommandLineTest)
#include "commandline_test.moc"
