#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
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

// The permission bits of a file or folder, without following a link.
int modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Local time is UTC for one scope, so a time of day can be written out in a test.
struct UtcTime {
    UtcTime() : old(qgetenv("TZ")), had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "UTC");
        ::tzset();
    }
    ~UtcTime() {
        if (had)
            qputenv("TZ", old);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    QByteArray old;
    bool had;
};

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
        writeBytes(stem + ".info", setTagValue(readBytes(stem + ".info"), "time", "1700000000"));

        const UtcTime utc;
        test::TestApp next;
        next.toolkit.answers = {Answer::Yes};
        next.start();
        QCOMPARE(next.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& m = next.toolkit.messages[0];
        // The whole path and the time of the copy: two plans of one name are told apart.
        QCOMPARE(m.text, "Virlo ble ikke avsluttet på vanlig måte. Vil du gjenopprette "
                         "endringene i «" +
                             d.path + "» fra 14.11.2023 kl. 22.13?");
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

    // Whatever the umask, no one else may read the copy of a plan, nor list the folder.
    void copiesAndTheirFolderAreTheUsersOwn() {
        StateHome home;
        ChangedDemo d;
        const mode_t umask = ::umask(0);
        const bool first = writeRecoveryCopy(*d.t.app);
        QCOMPARE(modeOf(home.recovery()), 0700);
        QCOMPARE(home.names().size(), 2);
        for (const QString& name : home.names()) {
            const std::string path = home.recovery() + name.toStdString();
            QCOMPARE(modeOf(path), 0600);
            ::chmod(path.c_str(), 0644); // as an earlier version left them
        }
        // The next copy does not keep the open bits it finds.
        d.t.app->state.markModified();
        const bool second = writeRecoveryCopy(*d.t.app);
        ::umask(umask);
        QVERIFY(first && second);
        QCOMPARE(home.names().size(), 2);
        for (const QString& name : home.names())
            QCOMPARE(modeOf(home.recovery() + name.toStdString()), 0600);
    }

    // Start-up reads nothing it cannot read whole at once: no link is followed, no device or
    // FIFO opened to wait on, no companion read that is larger than a companion can be.
    void aFileThatIsNoPlainCopyIsSetAsideUnread_data() {
        QTest::addColumn<bool>("copy"); // the copy, or else its companion
        QTest::addColumn<QString>("kind");
        QTest::newRow("companion linked to /dev/zero") << false << "zero";
        QTest::newRow("companion that is a FIFO") << false << "fifo";
        QTest::newRow("companion above 64 KB") << false << "big";
        QTest::newRow("companion linked to a companion") << false << "link";
        QTest::newRow("copy linked to /dev/zero") << true << "zero";
        QTest::newRow("copy that is a FIFO") << true << "fifo";
        QTest::newRow("copy linked to a plan") << true << "link";
    }
    void aFileThatIsNoPlainCopyIsSetAsideUnread() {
        QFETCH(bool, copy);
        QFETCH(QString, kind);
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        const std::string stem = abandonOwnCopy(home);
        const std::string extension = copy ? ".vlp" : ".info";
        const std::string path = stem + extension;
        const std::string elsewhere = d.t.folder() + "elsewhere" + extension;
        QVERIFY(::rename(path.c_str(), elsewhere.c_str()) == 0);
        if (kind == "zero")
            QVERIFY(::symlink("/dev/zero", path.c_str()) == 0);
        else if (kind == "fifo")
            QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
        else if (kind == "link")
            QVERIFY(::symlink(elsewhere.c_str(), path.c_str()) == 0);
        else
            writeBytes(path, readBytes(elsewhere) + "<padding>" + std::string(65536, 'x') +
                                 "</padding>\r\n");

        test::TestApp next;
        next.start();
        QCOMPARE(next.toolkit.messages.size(), size_t{1});
        QCOMPARE(next.toolkit.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(next.toolkit.messages[0].text.find(stem + ".vlp") != std::string::npos);
        QCOMPARE(next.app->store.itemList.count(), 0);
        QVERIFY(next.app->state.isSaved);
        QVERIFY(modeOf(path + ".kept") != -1);
        QVERIFY(modeOf(path) == -1);
    }

    // The companion says where the work belongs, but only a plan file in a folder given whole
    // is taken from it; anything else comes back without a name, and the first save asks for
    // one instead of writing where the companion points.
    void aCompanionNamesOnlyAPlanFile_data() {
        QTest::addColumn<QString>("folder"); // "%" is the demo's folder, ending with "/"
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("relative folder") << QString("victim/") << "important.vlp" << false;
        QTest::newRow("folder without its separator")
            << QString("%victim") << "important.vlp" << false;
        QTest::newRow("name climbing out") << QString("%victim/") << "../outside.vlp" << false;
        QTest::newRow("name in a subfolder") << QString("%") << "victim/important.txt" << false;
        QTest::newRow("wrong extension") << QString("%victim/") << "important.txt" << false;
        QTest::newRow("only an extension") << QString("%victim/") << ".vlp" << false;
        QTest::newRow("extension in capitals") << QString("%victim/") << "PLAN.VLP" << true;
    }
    void aCompanionNamesOnlyAPlanFile() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, kept);
        StateHome home;
        ChangedDemo d;
        const std::string originalFolder =
            folder.replace("%", QString::fromStdString(d.t.folder())).toStdString();
        QVERIFY(QDir().mkdir(QString::fromStdString(d.t.folder() + "victim")));
        const std::string victim = d.t.folder() + "victim/important.txt";
        writeBytes(victim, "mine");
        QVERIFY(writeRecoveryCopy(*d.t.app));
        const std::string stem = abandonOwnCopy(home);
        std::string companion = readBytes(stem + ".info");
        companion = setTagValue(companion, "originalFolder", originalFolder);
        companion = setTagValue(companion, "originalName", name.toStdString());
        writeBytes(stem + ".info", companion);

        test::TestApp next;
        next.toolkit.answers = {Answer::Yes};
        next.start();
        QCOMPARE(next.toolkit.messages.size(), size_t{1});
        QCOMPARE(projectFileText(*next.app), projectFileText(*d.t.app));
        const State& s = next.app->state;
        QVERIFY(!s.isSaved);
        if (kept) {
            QCOMPARE(s.currentFileFolder, originalFolder);
            QCOMPARE(s.currentFileName, name.toStdString());
            return;
        }
        QVERIFY(next.toolkit.messages[0].text.find("«et nytt prosjekt»") != std::string::npos);
        QCOMPARE(s.currentFileName, "");
        QCOMPARE(s.currentFileFolder, "");
        next.toolkit.saveChoices = {std::nullopt};
        QCOMPARE(saveProject_Click(*next.app), SaveOutcome::Cancelled);
        QCOMPARE(next.toolkit.saveDialogs.size(), size_t{1});
        QCOMPARE(readBytes(victim), "mine");
        QVERIFY(!QFile::exists(QString::fromStdString(d.t.folder() + "outside.vlp")));
    }

    // A folder others may write in, or that is not a folder of its own, could hold anything
    // anyone put there: it is left as it is, said once, and the program goes on without copies.
    void aFolderOthersCanWriteIsNotUsed_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("others can write") << "others";
        QTest::newRow("the group can write") << "group";
        QTest::newRow("a link to a folder") << "link";
    }
    void aFolderOthersCanWriteIsNotUsed() {
        QFETCH(QString, kind);
        StateHome home;
        ChangedDemo d;
        QVERIFY(writeRecoveryCopy(*d.t.app));
        abandonOwnCopy(home);
        std::string folder = home.recovery();
        folder.pop_back();
        if (kind == "link") {
            const std::string moved = folder + "-elsewhere";
            QVERIFY(::rename(folder.c_str(), moved.c_str()) == 0);
            QVERIFY(::symlink(moved.c_str(), folder.c_str()) == 0);
        } else {
            QVERIFY(::chmod(folder.c_str(), kind == "others" ? 0703 : 0770) == 0);
        }
        const QStringList before = home.names();

        test::TestApp next;
        next.start();
        QCOMPARE(next.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& m = next.toolkit.messages[0];
        QCOMPARE(m.buttons, MessageButtons::Ok);
        QVERIFY(m.text.find("«" + home.recovery() + "»") != std::string::npos);
        QCOMPARE(next.app->store.itemList.count(), 0);
        next.app->state.markModified();
        std::string reason;
        QVERIFY(!writeRecoveryCopy(*next.app, &reason));
        QVERIFY(!reason.empty());
        QCOMPARE(home.names(), before);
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
