#include <QDir>
#include <QTest>

#include "files/projectcommands.h"
#include "projectfixtures.h"
#include "support/testmain.h"

using namespace virlo;

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void opensTheNamedFile_data() {
        QTest::addColumn<bool>("quoted");
        QTest::newRow("quoted path with spaces") << true;
        QTest::newRow("the same path unquoted") << false;
    }
    void opensTheNamedFile() {
        QFETCH(bool, quoted);
        test::TestApp t;
        const std::string folder = t.folder() + "my plans/";
        QDir().mkpath(QString::fromStdString(folder));
        const std::string path = folder + "demo project.vlp";
        test::writeBytes(path, test::demoBytes());
        t.start(quoted ? "\"" + path + "\"" : path);
        const State& s = t.app->state;
        QVERIFY(!t.toolkit.ended);
        QVERIFY(t.toolkit.messages.empty());
        QCOMPARE(s.commandLine, path);
        QCOMPARE(t.app->store.itemList.count(), 2);
        QCOMPARE(t.app->store.linkList.count(), 1);
        QCOMPARE(t.app->store.projectName, "Demo");
        QVERIFY(s.isSaved);
        // The file opened this way is not the current project file: saving asks for a name.
        QCOMPARE(s.currentFileName, "");
        QCOMPARE(s.currentFileFolder, "");
        t.app->state.markModified();
        QCOMPARE(saveProject_Click(*t.app), SaveOutcome::Cancelled);
        QCOMPARE(t.toolkit.saveDialogs.size(), size_t{1});
    }

    void failuresEndTheProgram_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a single double quote") << "\""
                                               << "\"";
        QTest::newRow("a folder, quoted") << "\"{folder}\""
                                          << "{folder}";
    }
    void failuresEndTheProgram() {
        QFETCH(QString, commandLine);
        QFETCH(QString, shown);
        test::TestApp t;
        const QString folder = QString::fromStdString(t.folder());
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
    }

    void noCommandLineOpensNothing() {
        test::TestApp t;
        t.start("");
        QVERIFY(!t.toolkit.ended);
        QVERIFY(t.toolkit.messages.empty());
    }
};

VIRLO_TEST(CommandLineTest)
#include "commandline_test.moc"
