/*
 * Runs the new, open, save, save-as, close and quit commands against a scripted toolkit and checks
 * what they ask, write and keep. A test first loads the toolkit with answers and dialog choices,
 * then calls one command, then reads the recorded messages and dialogs, the state, the store and
 * the bytes on disk. The scripted answers have to be in place before the call, because the command
 * takes them while it runs. Many tests start from OpenedDemo: demo.vlp is the current file and
 * holds the demo bytes, while the project in memory is named "Changed" and is unsaved.
 */
#include <QDir>
#include <QTest>
#include <functional>

#include "board/view.h"
#include "core/textfile.h"
#include "files/projectcommands.h"
#include "projectfixtures.h"
#include "support/testmain.h"

using namespace virlo;
using test::OpenedDemo;
using test::readBytes;
using test::writeBytes;

namespace {

// The three questions differ only in their last words, so a command that asks with another
// command's text fails the comparison.
constexpr const char* kNewQuestion =
    "Du har gjort endringer siden du sist lagret. Vil du lagre før du starter på nytt?";
constexpr const char* kOpenQuestion =
    "Du har gjort endringer siden du sist lagret. Vil du lagre før du åpner en annen fil?";
constexpr const char* kClosingQuestion =
    "Du har gjort endringer siden du sist lagret. Vil du lagre før du avslutter?";

// A failed QCOMPARE normally returns only from this helper, so the calling test runs on after it.
// Callers check the number of messages first, since they index the list to get here.
void checkQuestion(const test::ShownMessage& m, const char* text) {
    QCOMPARE(m.text, text);
    QCOMPARE(m.title, "Advarsel");
    QCOMPARE(m.icon, MessageIcon::Exclamation);
    QCOMPARE(m.buttons, MessageButtons::YesNoCancel);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it supplies the rows for the slot of the same name without the suffix, which then runs once per
// row.
class ProjectCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Nothing calls markModified here, so the command must go straight to the reset. Every field
    // checked below as reset is first moved away from its reset value where a new project could
    // otherwise pass by luck, such as the colour 255 and the fill style 4.
    void newWithoutChangesAsksNothing() {
        test::TestApp t;
        t.start();
        test::buildDemo(*t.app);
        State& s = t.app->state;
        s.currentFileName = "demo.vlp";
        s.currentFileFolder = t.folder();
        s.selectedCell = 1;
        s.selectedLink = 0;
        s.currentColor = 255;
        s.currentFillStyle = 4;
        zoomIn(*t.app);
        // Taken after zoomIn, because the zoom is the one view setting the new project keeps: the
        // check below wants this value, not the starting zoom.
        const float zoom = s.zoomFactor;
        t.app->canvas.move(-30, -20);
        t.app->state.minimumCellWidth = 99; // as a project file could have set it
        newproject_Click(*t.app);
        QVERIFY(t.toolkit.messages.empty());
        const Store& store = t.app->store;
        QCOMPARE(store.itemList.count(), 0);
        QCOMPARE(store.sizeList.count(), 0);
        QCOMPARE(store.linkList.count(), 0);
        QCOMPARE(store.linkSizeList.count(), 0);
        // Index 0 is asked on an empty list on purpose: a long description left over from the old
        // first cell would show up here.
        QCOMPARE(store.getLongDescription(0), "");
        QCOMPARE(store.projectName, "");
        QCOMPARE(store.projectDescription, "");
        QCOMPARE(s.selectedCell, -1);
        QCOMPARE(s.selectedLink, -1);
        QCOMPARE(s.currentColor, kWhite);
        QCOMPARE(s.currentFillStyle, 0);
        QCOMPARE(s.zoomFactor, zoom);
        // The 99 set above must not survive into the new project; the width goes back to 25.
        QCOMPARE(s.minimumCellWidth, 25.0f);
        QCOMPARE(s.currentFileName, "");
        QCOMPARE(s.currentFileFolder, "");
        QCOMPARE(t.toolkit.currentCaption, "Virlo");
        QCOMPARE(t.app->canvas.left(), 0.0f);
        QCOMPARE(t.app->canvas.top(), 0.0f);
        QCOMPARE(t.app->canvas.width(), t.toolkit.clientArea.width);
        QCOMPARE(t.app->canvas.fontName(), "Arial");
        QVERIFY(s.isSaved);
    }

    // The demo is built in memory and no current file is set, so "Yes" leads to the save-as
    // dialog. The nullopt choice stands for cancelling it. A cancelled dialog lets the command go
    // on, whereas a failed save stops it, as aFailedSaveStopsTheCommand shows.
    void newWithChangesAndTheSaveAsDialogCancelled() {
        test::TestApp t;
        t.start();
        test::buildDemo(*t.app);
        t.app->state.markModified();
        t.toolkit.answers = {Answer::Yes};
        t.toolkit.saveChoices = {std::nullopt};
        newproject_Click(*t.app);
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        checkQuestion(t.toolkit.messages[0], kNewQuestion);
        QCOMPARE(t.toolkit.saveDialogs.size(), size_t{1});
        QCOMPARE(t.toolkit.saveDialogs[0].filter, "Virlo-prosjekter (*.vlp)|*.vlp");
        QCOMPARE(t.toolkit.saveDialogs[0].defaultExtension, "vlp");
        // Nothing saved, and the new project is made anyway.
        QCOMPARE(QDir(QString::fromStdString(t.folder())).entryList(QDir::Files),
                 QStringList{"virlo.cfg"});
        QCOMPARE(t.app->store.itemList.count(), 0);
        QVERIFY(t.app->state.isSaved);
    }

    // The current file is known, so the save needs no dialog. Finding "Changed" in the file also
    // proves the order: had the store been emptied before the save, the file would hold an empty
    // project name.
    void newWithChangesAnsweredYesSavesFirst() {
        OpenedDemo d;
        d.t.toolkit.answers = {Answer::Yes};
        newproject_Click(*d.t.app);
        QVERIFY(d.t.toolkit.saveDialogs.empty());
        QVERIFY(readBytes(d.path).find("<projectName>Changed</projectName>") != std::string::npos);
        QCOMPARE(d.t.app->store.itemList.count(), 0);
    }

    void newWithChangesAnsweredCancelChangesNothing() {
        OpenedDemo d;
        d.t.toolkit.answers = {Answer::Cancel};
        newproject_Click(*d.t.app);
        QCOMPARE(d.t.app->store.itemList.count(), 2);
        QCOMPARE(d.t.app->store.projectName, "Changed");
        QCOMPARE(d.t.app->state.currentFileName, "demo.vlp");
        QVERIFY(!d.t.app->state.isSaved);
    }

    // Opening clears the selection but keeps the current colour, unlike a new project, which sets
    // it back to white. The indices 5 and 3 lie outside the demo, so keeping them would leave the
    // selection pointing at nothing.
    void openMakesTheFileCurrent() {
        test::TestApp t;
        t.start();
        const std::string path = t.folder() + "demo.vlp";
        writeBytes(path, test::demoBytes());
        t.app->state.selectedCell = 5;
        t.app->state.selectedLink = 3;
        t.app->state.currentColor = 255;
        t.toolkit.openChoices = {path};
        openproject_Click(*t.app);
        QVERIFY(t.toolkit.messages.empty()); // saved project: no question
        QCOMPARE(t.toolkit.openDialogs.size(), size_t{1});
        QCOMPARE(t.toolkit.openDialogs[0].filter, "Virlo-prosjekter (*.vlp)|*.vlp");
        QCOMPARE(t.toolkit.openDialogs[0].defaultExtension, "vlp");
        const State& s = t.app->state;
        QCOMPARE(s.currentFileName, "demo.vlp");
        // The chosen path is split after its last separator, so the folder keeps its trailing
        // slash and folder plus name gives the path again.
        QCOMPARE(s.currentFileFolder, t.folder());
        QCOMPARE(t.app->store.itemList.count(), 2);
        QCOMPARE(s.selectedCell, -1);
        QCOMPARE(s.selectedLink, -1);
        QCOMPARE(s.currentColor, 255);
        QVERIFY(s.isSaved);
    }

    // "No" skips the save and goes on to the dialog. Cancelling there must not cost the user
    // anything: the changes stay in memory, still marked unsaved, and the file on disk stays
    // untouched.
    void openAnsweredNoThenCancelledKeepsTheUnsavedProject() {
        OpenedDemo d;
        d.t.toolkit.answers = {Answer::No};
        d.t.toolkit.openChoices = {std::nullopt};
        openproject_Click(*d.t.app);
        QCOMPARE(d.t.toolkit.messages.size(), size_t{1});
        checkQuestion(d.t.toolkit.messages[0], kOpenQuestion);
        QCOMPARE(d.t.toolkit.openDialogs.size(), size_t{1});
        QCOMPARE(d.t.app->store.projectName, "Changed");
        QCOMPARE(d.t.app->store.itemList.count(), 2);
        QVERIFY(!d.t.app->state.isSaved);
        QCOMPARE(readBytes(d.path), test::demoBytes());
    }

    // A folder, or a device that reads as nothing, is no plan: the open says so and the board
    // stays as it was.
    void openingAFileThatCannotBeReadChangesNothing_data() {
        // The kind is either the word "folder", for which the test makes a folder of its own, or a
        // path that is used as it stands. The reason is the last line of the expected message.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder" << QString::fromStdString(systemErrorText(EISDIR));
        QTest::newRow("device") << "/dev/null"
                                << "Navnet er ikke en vanlig fil.";
    }
    void openingAFileThatCannotBeReadChangesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        OpenedDemo d;
        // "No" gives leave to drop the changes, so only the failed read keeps the old project
        // alive.
        d.t.toolkit.answers = {Answer::No};
        std::string path = kind.toStdString();
        if (kind == "folder") {
            path = d.t.folder() + "plans.vlp";
            QDir().mkpath(QString::fromStdString(path));
        }
        d.t.toolkit.openChoices = {path};
        openproject_Click(*d.t.app);
        // The first message is the question about unsaved changes, the second the report of the
        // failed open.
        QCOMPARE(d.t.toolkit.messages.size(), size_t{2});
        QCOMPARE(QString::fromStdString(d.t.toolkit.messages[1].text),
                 QString::fromStdString("Filen '" + path + "' kan ikke åpnes.\n") + reason);
        QCOMPARE(d.t.app->store.projectName, "Changed");
        QCOMPARE(d.t.app->store.itemList.count(), 2);
        QCOMPARE(d.t.app->state.currentFileName, "demo.vlp");
        QVERIFY(!d.t.app->state.isSaved);
    }

    // The second save finds the project already marked as saved and must still write. Removing the
    // file in between is what shows it: the file can only exist again if the second call wrote it.
    void saveTwiceWritesTwiceWithoutADialog() {
        OpenedDemo d;
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        QVERIFY(d.t.app->state.isSaved);
        QVERIFY(readBytes(d.path).find("<projectName>Changed</projectName>") != std::string::npos);
        QFile::remove(QString::fromStdString(d.path));
        QCOMPARE(saveProject_Click(*d.t.app), SaveOutcome::Written);
        QVERIFY(QFile::exists(QString::fromStdString(d.path)));
        QVERIFY(d.t.toolkit.saveDialogs.empty());
        QVERIFY(d.t.toolkit.messages.empty());
    }

    // The overwrite question belongs to the dialog, so the command sees one nullopt for the
    // refusal and the cancelling together. Both files and the current file name have to stay as
    // they were.
    void saveAsRefusedOverwriteThenCancelledWritesNothing() {
        OpenedDemo d;
        const std::string other = d.t.folder() + "other.vlp";
        writeBytes(other, "old contents");
        // The dialog's overwrite question refused, then the dialog cancelled.
        d.t.toolkit.saveChoices = {std::nullopt};
        QCOMPARE(saveProjectAs_Click(*d.t.app), SaveOutcome::Cancelled);
        QCOMPARE(readBytes(other), "old contents");
        QCOMPARE(readBytes(d.path), test::demoBytes());
        QCOMPARE(d.t.app->state.currentFileName, "demo.vlp");
        QCOMPARE(d.t.app->state.currentFileFolder, d.t.folder());
        QVERIFY(!d.t.app->state.isSaved);
    }

    // The changes go to the new file only. The file opened first keeps its old bytes, and later
    // saves go to other.vlp because that is now the current file.
    void saveAsMakesTheChosenFileCurrent() {
        OpenedDemo d;
        const std::string other = d.t.folder() + "other.vlp";
        d.t.toolkit.saveChoices = {other};
        QCOMPARE(saveProjectAs_Click(*d.t.app), SaveOutcome::Written);
        QCOMPARE(d.t.app->state.currentFileName, "other.vlp");
        QCOMPARE(d.t.app->state.currentFileFolder, d.t.folder());
        QVERIFY(readBytes(other).find("<projectName>Changed</projectName>") != std::string::npos);
        QCOMPARE(readBytes(d.path), test::demoBytes());
        QVERIFY(d.t.app->state.isSaved);
    }

    // The two choices are used in order. The first is a cancelled dialog and leaves name and
    // folder alone; the second splits "/exports/summary.txt" into "/exports/" and "summary.txt".
    // The pattern "*.txt" reaches the dialog as the default extension "txt".
    void askSaveFileNameTakesTheExtensionFromThePattern() {
        test::TestApp t;
        t.start();
        t.app->state.currentFileName = "p.vlp";
        t.app->state.currentFileFolder = "/plans/";
        t.toolkit.saveChoices = {std::nullopt, std::string("/exports/summary.txt")};
        QVERIFY(!askSaveFileName(*t.app, "Tekstfiler (*.txt)|*.txt", "*.txt"));
        QCOMPARE(t.app->state.currentFileName, "p.vlp");
        QCOMPARE(t.app->state.currentFileFolder, "/plans/");
        QVERIFY(askSaveFileName(*t.app, "Tekstfiler (*.txt)|*.txt", "*.txt"));
        QCOMPARE(t.app->state.currentFileName, "summary.txt");
        QCOMPARE(t.app->state.currentFileFolder, "/exports/");
        QCOMPARE(t.toolkit.saveDialogs.size(), size_t{2});
        QCOMPARE(t.toolkit.saveDialogs[1].filter, "Tekstfiler (*.txt)|*.txt");
        QCOMPARE(t.toolkit.saveDialogs[1].defaultExtension, "txt");
    }

    // The return value tells whether the window may close, so false is what keeps the program
    // running.
    void closingAnsweredCancelKeepsTheProgramRunning() {
        OpenedDemo d;
        d.t.toolkit.answers = {Answer::Cancel};
        QVERIFY(!mainWindowClosing(*d.t.app));
        QCOMPARE(d.t.toolkit.messages.size(), size_t{1});
        checkQuestion(d.t.toolkit.messages[0], kClosingQuestion);
        QVERIFY(!d.t.toolkit.ended);
        QCOMPARE(d.t.app->store.projectName, "Changed");
        QVERIFY(!d.t.app->state.isSaved);
        QCOMPARE(readBytes(d.path), test::demoBytes());
    }

    void closingAnsweredYesOrNo_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("Ja") << int(Answer::Yes) << true;
        QTest::newRow("Nei") << int(Answer::No) << false;
    }
    // Both answers let the window close and differ only on disk. The project name "Changed" is not
    // in the demo bytes, so any difference in the file means that the save took place.
    void closingAnsweredYesOrNo() {
        QFETCH(int, answer);
        QFETCH(bool, written);
        OpenedDemo d;
        d.t.toolkit.answers = {Answer(answer)};
        QVERIFY(mainWindowClosing(*d.t.app));
        QCOMPARE(readBytes(d.path) != test::demoBytes(), written);
    }

    void closingASavedProjectAsksNothing() {
        test::TestApp t;
        t.start();
        QVERIFY(mainWindowClosing(*t.app));
        QVERIFY(t.toolkit.messages.empty());
    }

    void quitAsksTheMainWindowToClose() {
        test::TestApp t;
        t.start();
        int closings = 0;
        // The hook plays the part of the window that receives the close request. It counts only
        // closings that were allowed, so closings stays 0 if the request never arrives or is
        // turned down.
        t.toolkit.onCloseRequest = [&] { closings += mainWindowClosing(*t.app) ? 1 : 0; };
        exitprogram_Click(*t.app);
        QCOMPARE(t.toolkit.closeRequests, 1);
        QCOMPARE(closings, 1);
    }

    // A "Ja" whose save fails must not go on to throw the project away.
    void aFailedSaveStopsTheCommand_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("new") << 0;
        QTest::newRow("open") << 1;
        QTest::newRow("closing") << 2;
    }
    void aFailedSaveStopsTheCommand() {
        QFETCH(int, command);
        OpenedDemo d;
        App& app = *d.t.app;
        // This folder is never created, so the save fails when it tries to write there.
        const std::string gone = d.t.folder() + "gone/";
        app.state.currentFileFolder = gone; // the folder has vanished since the open
        d.t.toolkit.answers = {Answer::Yes};
        // A readable file is offered so that an open that wrongly went on would succeed and
        // replace "Changed"; the empty dialog list shows it never got that far.
        d.t.toolkit.openChoices = {d.path};
        bool closes = false;
        if (command == 0)
            newproject_Click(app);
        else if (command == 1)
            openproject_Click(app);
        else
            closes = mainWindowClosing(app);
        // Only the closing command can set this; for the other two rows the store and state checks
        // below carry the test.
        QVERIFY(!closes);
        QCOMPARE(d.t.toolkit.messages.size(), size_t{2}); // the question, then the failure
        QVERIFY(d.t.toolkit.messages[1].text.find(gone + "demo.vlp") != std::string::npos);
        QVERIFY(d.t.toolkit.openDialogs.empty());
        QCOMPARE(app.store.projectName, "Changed");
        QCOMPARE(app.store.itemList.count(), 2);
        QCOMPARE(app.state.currentFileName, "demo.vlp");
        QVERIFY(!app.state.isSaved);
    }

    // The chosen name may become the current file only once the write has succeeded. Otherwise the
    // next plain save would go to a file that was never made.
    void aFailedSaveAsLeavesTheCurrentFileAsItWas() {
        OpenedDemo d;
        const std::string target = d.t.folder() + "gone/new.vlp";
        d.t.toolkit.saveChoices = {target};
        QCOMPARE(saveProjectAs_Click(*d.t.app), SaveOutcome::Failed);
        QCOMPARE(d.t.toolkit.messages.size(), size_t{1});
        QVERIFY(d.t.toolkit.messages[0].text.find(target) != std::string::npos);
        QCOMPARE(d.t.app->state.currentFileName, "demo.vlp");
        QCOMPARE(d.t.app->state.currentFileFolder, d.t.folder());
        QVERIFY(!d.t.app->state.isSaved);
        // A folder given as the target fails the same way, and the folder stays.
        const std::string folder = d.t.folder() + "plans.vlp";
        QDir().mkpath(QString::fromStdString(folder));
        d.t.toolkit.saveChoices = {folder};
        QCOMPARE(saveProjectAs_Click(*d.t.app), SaveOutcome::Failed);
        QVERIFY(QFileInfo(QString::fromStdString(folder)).isDir());
        QVERIFY(!d.t.app->state.isSaved);
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included after the class, or its
// meta-object is missing at link time.
VIRLO_TEST(ProjectCommandsTest)
#include "projectcommands_test.moc"
