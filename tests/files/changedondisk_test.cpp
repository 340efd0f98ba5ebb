#include <QTest>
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

// Another writer: same size, only the time moves; or other bytes altogether.
void changeElsewhere(const std::string& path, bool sameSize) {
    if (sameSize) {
        const utimbuf later{1000000000, 1000000000};
        ::utime(path.c_str(), &later);
    } else {
        writeBytes(path, readBytes(path) + "\r\n");
    }
}

} // namespace

class ChangedOnDiskTest : public QObject {
    Q_OBJECT
private slots:
    void anotherWritersChangeIsAskedAbout_data() {
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("new time, Nei") << true << false;
        QTest::newRow("new size, Nei") << false << false;
        QTest::newRow("new size, Ja") << false << true;
    }
    void anotherWritersChangeIsAskedAbout() {
        QFETCH(bool, sameSize);
        QFETCH(bool, overwrite);
        OpenedDemo d;
        changeElsewhere(d.path, sameSize);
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
        changeElsewhere(d.path, false);
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        QVERIFY(d.t.toolkit.messages.empty());
    }

    // Declining the overwrite while closing keeps the program open with the work.
    void declinedWhileClosingKeepsTheWindow() {
        OpenedDemo d;
        changeElsewhere(d.path, false);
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
