#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "core/cp1252.h"
#include "files/projectcommands.h"
#include "files/projectfile.h"
#include "projectfixtures.h"
#include "support/testmain.h"

using namespace virlo;
using test::OpenedDemo;
using test::readBytes;
using test::writeBytes;

namespace {

constexpr const char* kChangedQuestion =
    "Filen «demo.vlp» er endret av et annet program siden den ble åpnet. Vil du overskrive den?";

// Another writer: only the time moves; other bytes altogether; or bytes of the same size,
// written into the file or into another put in its place, with the old time set again.
void changeElsewhere(const std::string& path, const QString& change) {
    if (change == "time") {
        const utimbuf later{1000000000, 1000000000};
        ::utime(path.c_str(), &later);
        return;
    }
    if (change == "size") {
        writeBytes(path, readBytes(path) + "\r\n");
        return;
    }
    struct stat old {};
    ::stat(path.c_str(), &old);
    // The change time comes from the kernel's coarse clock: one tick passes first.
    ::usleep(20000);
    std::string bytes = readBytes(path);
    bytes[bytes.size() / 2] ^= 1;
    if (change == "other file") {
        writeBytes(path + ".new", bytes);
        ::rename((path + ".new").c_str(), path.c_str());
    } else {
        writeBytes(path, bytes);
    }
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

class ChangedOnDiskTest : public QObject {
    Q_OBJECT
private slots:
    void anotherWritersChangeIsAskedAbout_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("new time, Nei") << "time" << false;
        QTest::newRow("new size, Nei") << "size" << false;
        QTest::newRow("new size, Ja") << "size" << true;
        QTest::newRow("same size and time, Nei") << "same file" << false;
        QTest::newRow("another file of the same size and time, Nei") << "other file" << false;
        QTest::newRow("another file of the same size and time, Ja") << "other file" << true;
    }
    void anotherWritersChangeIsAskedAbout() {
        QFETCH(QString, change);
        QFETCH(bool, overwrite);
        OpenedDemo d;
        changeElsewhere(d.path, change);
        const std::string theirs = readBytes(d.path);
        d.t.toolkit.answers = {overwrite ? Answer::Yes : Answer::No};
        const SaveOutcome outcome = saveProject_Click(*d.t.app);
        QCOMPARE(d.t.toolkit.messages.size(), size_t{1});
        const test::ShownMessage& m = d.t.toolkit.messages[0];
        QCOMPARE(m.text, kChangedQuestion);
        QCOMPARE(m.icon, MessageIcon::Exclamation);
        QCOMPARE(m.buttons, MessageButtons::YesNo);
        if (overwrite) {
            QCOMPARE(outcome, SaveOutcome::Written);
            QCOMPARE(readBytes(d.path), encodeCp1252(projectFileText(*d.t.app)));
            QCOMPARE(readBytes(d.path + "~"), theirs);
        } else {
            QCOMPARE(outcome, SaveOutcome::Failed);
            QCOMPARE(readBytes(d.path), theirs);
            QVERIFY(!d.t.app->state.isSaved);
        }
    }

    // The program's own saves are not another writer's: saving again asks nothing.
    void ownSavesAskNothing() {
        OpenedDemo d;
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        d.t.app->state.markModified();
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        QVERIFY(d.t.toolkit.messages.empty());
        // After a save as, the new file is the one compared.
        d.t.toolkit.saveChoices = {d.t.folder() + "copy.vlp"};
        QCOMPARE(saveProjectAs_Click(*d.t.app), SaveOutcome::Written);
        changeElsewhere(d.path, "size");
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        QVERIFY(d.t.toolkit.messages.empty());
    }

    // A stamp read back from a record that kept only size and time (a recovery companion of
    // an older version) is compared by those alone.
    void aStampOfSizeAndTimeAloneStillMatches() {
        OpenedDemo d;
        FileStamp& kept = d.t.app->currentFileStamp.stamp;
        kept.device = kept.inode = 0;
        kept.changedNs = 0;
        d.t.app->state.markModified();
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        QVERIFY(d.t.toolkit.messages.empty());
    }

    // Declining the overwrite while closing keeps the program open with the work.
    void declinedWhileClosingKeepsTheWindow() {
        OpenedDemo d;
        changeElsewhere(d.path, "size");
        d.t.toolkit.answers = {Answer::Yes, Answer::No};
        QVERIFY(!mainWindowClosing(*d.t.app));
        QCOMPARE(d.t.toolkit.messages.size(), size_t{2});
        QCOMPARE(d.t.toolkit.messages[1].text, kChangedQuestion);
    }

    // The backup and the checks add files beside the project, never bytes inside it.
    void theSavedBytesAreThoseOfTheFormat() {
        OpenedDemo d;
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        const std::string first = readBytes(d.path);
        QCOMPARE(first, encodeCp1252(projectFileText(*d.t.app)));
        QCOMPARE(readBytes(d.path + "~"), test::demoBytes());
        d.t.app->store.projectName = "Again";
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        QCOMPARE(readBytes(d.path + "~"), first);
    }
};

VIRLO_TEST(ChangedOnDiskTest)
#include "changedondisk_test.moc"
