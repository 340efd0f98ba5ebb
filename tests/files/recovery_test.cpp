#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

#include "core/codec.h"
#include "core/cp1252.h"
#include "files/projectcommands.h"
#include "files/projectfile.h"
#include "files/recovery.h"
#include "projectfixtures.h"
#include "support/testmain.h"

using namespace virlo;
using test::readBytes;
using test::writeBytes;

namespace {

// Every test gets a state folder of its own.
struct StateHome {
    StateHome() { qputenv("XDG_STATE_HOME", dir.path().toLocal8Bit()); }
    std::string recovery() const { return recoveryFolder(); }
    QStringList names() const {
        return QDir(QString::fromStdString(recovery())).entryList(QDir::Files, QDir::Name);
    }
    QTemporaryDir dir;
};

// The id of a process that has ended and been reaped.
long deadProcessId() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Turns this program's copy into one left by a program that is gone: the companion names a
// dead process and both files take its name.
std::string abandonOwnCopy(const StateHome& home) {
    const long dead = deadProcessId();
    const std::string stem = home.recovery() + "virlo-" + std::to_string(dead) + "-1";
    for (const QString& name : home.names()) {
        const std::string path = home.recovery() + name.toStdString();
        const bool companion = name.endsWith(".info");
        std::string bytes = readBytes(path);
        if (companion)
            bytes = setTagValue(bytes, "processId", std::to_string(dead));
        ::unlink(path.c_str());
        writeBytes(stem + (companion ? ".info" : ".vlp"), bytes);
    }
    return stem;
}

// A program whose opened demo has unsaved changes, among them a new method with a procedure.
struct ChangedDemo : test::OpenedDemo {
    ChangedDemo() {
        test::addMethod(*t.app, 500, 90, "Delta", "Ny", "Steg 1\r\nSteg 2");
        t.app->state.markModified();
    }
};

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void aCopyIsDueOnlyForChangesNotYetCopied() {
        StateHome home;
        test::TestApp t;
        t.start();
        QVERIFY(!recoveryCopyDue(*t.app, 0)); // nothing changed
        t.app->state.markModified();
        QVERIFY(recoveryCopyDue(*t.app, 0));
        QVERIFY(!recoveryCopyDue(*t.app, t.app->state.changeCount));
        t.app->state.isSaved = true;
        QVERIFY(!recoveryCopyDue(*t.app, 0));
    }

    // The copy is the project file the save would write, and the companion says whose it is.
    void theCopyIsAProjectFileWithItsCompanion() {
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        const QStringList names = home.names();
        QCOMPARE(names.size(), 2);
        const std::string stem = home.recovery() + names[0].chopped(5).toStdString();
        QVERIFY(names[0].startsWith(QString("virlo-%1-").arg(::getpid())));
        QCOMPARE(readBytes(stem + ".vlp"), encodeCp1252(projectFileText(*d.t.app)));
        const std::string companion = readBytes(stem + ".info");
        QCOMPARE(getTagValue(companion, "originalFolder"), d.t.folder());
        QCOMPARE(getTagValue(companion, "originalName"), "demo.vlp");
        QCOMPARE(getTagValue(companion, "processId"), std::to_string(::getpid()));
        QVERIFY(!getTagValue(companion, "time").empty());
        // Never beside the user's files.
        QCOMPARE(QDir(QString::fromStdString(d.t.folder())).entryList(QDir::Files),
                 QStringList({"demo.vlp", "virlo.cfg"}));
    }

    void aCopyOfARunningProgramIsNotOffered() {
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        test::TestApp next;
        next.start();
        QVERIFY(next.toolkit.messages.empty());
        QCOMPARE(home.names().size(), 2);
    }

    void yesRestoresTheWorkUnderItsOwnFileName() {
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        const std::string written = projectFileText(*d.t.app);
        const std::string stem = abandonOwnCopy(home);

        test::TestApp next;
        next.toolkit.answers = {Answer::Yes};
        next.start();
        QCOMPARE(next.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& m = next.toolkit.messages[0];
        QVERIFY(m.text.starts_with("Virlo ble ikke avsluttet på vanlig måte. Vil du gjenopprette "
                                   "endringene i «demo.vlp» fra "));
        QCOMPARE(m.buttons, MessageButtons::YesNo);
        const App& a = *next.app;
        QCOMPARE(projectFileText(a), written);
        QCOMPARE(a.store.getLongDescription(2), "Steg 1\r\nSteg 2");
        QCOMPARE(a.state.currentFileName, "demo.vlp");
        QCOMPARE(a.state.currentFileFolder, d.t.folder());
        QVERIFY(!a.state.isSaved);
        // The old copy is now the restoring program's own, and a save writes the original file.
        QVERIFY(!QFile::exists(QString::fromStdString(stem + ".vlp")));
        QCOMPARE(home.names().size(), 2);
        QCOMPARE(saveProject_Click(*next.app), SaveOutcome::Written);
        QCOMPARE(readBytes(d.path), encodeCp1252(written));
        QVERIFY(home.names().isEmpty());
    }

    void noDeletesTheCopy() {
        StateHome home;
        test::TestApp t;
        t.start();
        test::buildDemo(*t.app);
        t.app->state.markModified();
        QVERIFY(writeRecoveryCopy(*t.app));
        abandonOwnCopy(home);

        test::TestApp next;
        next.toolkit.answers = {Answer::No};
        next.start();
        QCOMPARE(next.toolkit.messages.size(), size_t{1});
        QVERIFY(next.toolkit.messages[0].text.find("i «et nytt prosjekt» fra ") !=
                std::string::npos);
        QCOMPARE(next.app->store.itemList.count(), 0);
        QVERIFY(home.names().isEmpty());
    }

    // The restored work is not replaced unasked by the file on the command line.
    void aRestoredCopyKeepsTheCommandLineFileClosed() {
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        abandonOwnCopy(home);
        const std::string other = d.t.folder() + "other.vlp";
        writeBytes(other, test::kValidHeader);
        test::TestApp next;
        next.toolkit.answers = {Answer::Yes};
        next.start(other);
        QCOMPARE(next.app->store.itemList.count(), 3);
        QVERIFY(!next.app->state.isSaved);
    }

    void anUnreadableCopyIsKeptAsideAndSaid_data() {
        QTest::addColumn<bool>("companionBroken");
        QTest::newRow("companion without a process id") << true;
        QTest::newRow("copy that cannot be read") << false;
    }
    void anUnreadableCopyIsKeptAsideAndSaid() {
        QFETCH(bool, companionBroken);
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        const std::string stem = abandonOwnCopy(home);
        if (companionBroken) {
            writeBytes(stem + ".info", "<originalName>demo.vlp</originalName>");
        } else {
            ::unlink((stem + ".vlp").c_str());
            QVERIFY(QDir().mkdir(QString::fromStdString(stem + ".vlp")));
        }
        test::TestApp next;
        next.start();
        QCOMPARE(next.toolkit.messages.size(), size_t{1});
        QVERIFY(next.toolkit.messages[0].text.find(stem + ".vlp") != std::string::npos);
        QCOMPARE(next.toolkit.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(QFileInfo::exists(QString::fromStdString(stem + ".vlp.kept")));
        QVERIFY(QFileInfo::exists(QString::fromStdString(stem + ".info.kept")));
        // Said once, not at every start.
        test::TestApp third;
        third.start();
        QVERIFY(third.toolkit.messages.empty());
    }

    // Each way the work is saved or given up ends the copy.
    void savingOrGivingUpRemovesTheCopy_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("save") << 0;
        QTest::newRow("new project, answered Nei") << 1;
        QTest::newRow("open, answered Nei") << 2;
        QTest::newRow("closing, answered Nei") << 3;
    }
    void savingOrGivingUpRemovesTheCopy() {
        QFETCH(int, way);
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        QCOMPARE(home.names().size(), 2);
        App& a = *d.t.app;
        d.t.toolkit.answers = {Answer::No};
        d.t.toolkit.openChoices = {d.path};
        switch (way) {
        case 0:
            QCOMPARE(saveProject_Click(a), SaveOutcome::Written);
            break;
        case 1:
            newproject_Click(a);
            break;
        case 2:
            openproject_Click(a);
            break;
        default:
            QVERIFY(mainWindowClosing(a));
        }
        QVERIFY(home.names().isEmpty());
    }

    void aCancelledCommandKeepsTheCopy() {
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        d.t.toolkit.answers = {Answer::Cancel, Answer::No};
        QVERIFY(!mainWindowClosing(*d.t.app));
        d.t.toolkit.openChoices = {std::nullopt};
        openproject_Click(*d.t.app); // answered Nei, then the dialog cancelled
        QCOMPARE(home.names().size(), 2);
    }
};

VIRLO_TEST(RecoveryTest)
#include "recovery_test.moc"
