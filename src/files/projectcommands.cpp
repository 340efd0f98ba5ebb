#include "files/projectcommands.h"

#include "app/app.h"
#include "app/openprogress.h"
#include "app/settings.h"
#include "board/redraw/redraw.h"
#include "core/paths.h"
#include "core/records.h"
#include "files/projectfile.h"
#include "files/recovery.h"

namespace virlo {
namespace {

constexpr const char* kProjectFilter = "Virlo-prosjekter (*.vlp)|*.vlp";
constexpr const char* kProjectPattern = "*.vlp";

constexpr const char* kNewQuestion =
    "Du har gjort endringer siden du sist lagret. Vil du lagre før du starter på nytt?";
constexpr const char* kOpenQuestion =
    "Du har gjort endringer siden du sist lagret. Vil du lagre før du åpner en annen fil?";
constexpr const char* kClosingQuestion =
    "Du har gjort endringer siden du sist lagret. Vil du lagre før du avslutter?";

constexpr const char* kChangedElsewhereQuestion =
    "Filen «%» er endret av et annet program siden den ble åpnet. Vil du overskrive den?";

// "*.vlp" gives "vlp".
std::string extensionOf(const std::string& pattern) {
    size_t p = pattern.find("*.");
    return p == std::string::npos ? std::string() : pattern.substr(p + 2);
}

// The unsaved-changes question; true when the command may go on. Yes saves first and goes on
// also when the save-as dialog was cancelled, but not when the save failed: the project would
// be lost with the user believing it saved.
bool mayDiscardChanges(App& app, const std::string& question) {
    if (app.state.isSaved)
        return true;
    switch (app.toolkit.messageBox(question, "Advarsel", MessageIcon::Exclamation,
                                   MessageButtons::YesNoCancel)) {
    case Answer::Yes:
        return saveProject_Click(app) != SaveOutcome::Failed;
    case Answer::No:
        return true;
    default:
        return false;
    }
}

// The project file as written or read just now, so that the next save can tell whether
// another program has been at it since.
void rememberStamp(App& app, const std::string& path, const FileStamp& stamp) {
    app.currentFileStamp = {path, stamp};
}

// Another program has written the current file since this one read or wrote it: the user says
// whether to overwrite. A file gone since, or one this program never read, asks nothing.
bool mayOverwriteCurrentFile(App& app) {
    const State& s = app.state;
    const std::string path = s.currentFileFolder + s.currentFileName;
    const FileStamp now = fileStamp(path);
    if (app.currentFileStamp.path != path || !now.exists || now == app.currentFileStamp.stamp)
        return true;
    std::string text = kChangedElsewhereQuestion;
    text.replace(text.find('%'), 1, s.currentFileName);
    return app.toolkit.messageBox(text, "", MessageIcon::Exclamation, MessageButtons::YesNo) ==
           Answer::Yes;
}

// The plan at path is now what the user works on, read or written in full.
void tellOpenedOrSaved(App& app, const std::string& path) {
    if (app.planOpenedOrSaved)
        app.planOpenedOrSaved(path);
}

SaveOutcome written(App& app) {
    const State& s = app.state;
    const std::string path = s.currentFileFolder + s.currentFileName;
    rememberStamp(app, path, fileStamp(path));
    tellOpenedOrSaved(app, path);
    removeRecoveryCopy();
    return SaveOutcome::Written;
}

} // namespace

FileType projectFileType() {
    return {kProjectFilter, extensionOf(kProjectPattern)};
}

bool mayStartAfresh(App& app) {
    return mayDiscardChanges(app, kNewQuestion);
}

void newproject_Click(App& app) {
    if (!mayDiscardChanges(app, kNewQuestion))
        return;
    State& s = app.state;
    Store& store = app.store;
    Surface& canvas = app.canvas;
    store.clearLists();
    s.isSaved = true;
    resetBoardLook(app);
    readConfig(app);
    app.toolkit.setCaption("Virlo");
    s.currentFileName.clear();
    s.currentFileFolder.clear();
    store.projectDescription.clear();
    store.projectName.clear();
    store.clearLongDescriptions();
    s.crlfTab = kCrlfTab;
    app.toolkit.processPendingEvents();
    // The zoom and the length of the board unit stay; the board fills the window from its corner.
    fitBoardToWindow(app);
    canvas.move(0, 0);
    s.isSaved = true;
    removeRecoveryCopy();
    redrawAll(app);
}

void openproject_Click(App& app) {
    if (!mayDiscardChanges(app, kOpenQuestion))
        return;
    openProjectDialog(app);
}

bool openProjectDialog(App& app) {
    std::optional<ChosenFile> chosen = app.toolkit.openFileDialog(projectFileType());
    if (!chosen || chosen->fullPath.empty())
        return false;
    return openProjectFile(app, chosen->fullPath);
}

void becomeCurrentProjectFile(App& app, const std::string& fullPath, const FileStamp& stamp) {
    app.state.currentFileName = fileNameOf(fullPath);
    app.state.currentFileFolder = directoryOf(fullPath);
    rememberStamp(app, fullPath, stamp);
    // A name that named no file opens an empty plan, which is in no file to go back to.
    if (stamp.exists)
        tellOpenedOrSaved(app, fullPath);
}

bool openProjectFile(App& app, const std::string& fullPath) {
    // Taken before the read: a change made while reading is then seen by the next save.
    const FileStamp stamp = fileStamp(fullPath);
    const OpenProgress progress(app, fullPath);
    std::string reason;
    std::optional<TextBuffer> doc = readProjectBuffer(fullPath, &reason);
    if (!doc) {
        app.toolkit.messageBox("Filen '" + fullPath + "' kan ikke åpnes.\n" + reason, "",
                               MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    }
    loadAndReleaseProjectText(app, std::move(*doc));
    becomeCurrentProjectFile(app, fullPath, stamp);
    removeRecoveryCopy();
    return true;
}

void openDroppedProject(App& app, const std::string& fullPath) {
    if (mayDiscardChanges(app, kOpenQuestion))
        openProjectFile(app, fullPath);
}

SaveOutcome saveProject_Click(App& app) {
    State& s = app.state;
    if (s.currentFileName.empty() || s.currentFileFolder.empty())
        return saveProjectAs_Click(app);
    if (!mayOverwriteCurrentFile(app)) {
        // What is on the board is now in no file at all.
        s.markModified();
        return SaveOutcome::Failed;
    }
    return writeProjectFile(app, s.currentFileName, s.currentFileFolder) ? written(app)
                                                                         : SaveOutcome::Failed;
}

SaveOutcome saveProjectAs_Click(App& app) {
    State& s = app.state;
    const std::string previousName = s.currentFileName;
    const std::string previousFolder = s.currentFileFolder;
    if (!askSaveFileName(app, kProjectFilter, kProjectPattern))
        return SaveOutcome::Cancelled;
    if (writeProjectFile(app, s.currentFileName, s.currentFileFolder))
        return written(app);
    // The project is not in the chosen file, so that file does not become the current one.
    s.currentFileName = previousName;
    s.currentFileFolder = previousFolder;
    return SaveOutcome::Failed;
}

void exitprogram_Click(App& app) {
    app.toolkit.closeMainWindow();
}

bool mainWindowClosing(App& app) {
    if (!mayDiscardChanges(app, kClosingQuestion))
        return false;
    // The program ends as the user chose, so there is no crash to recover from.
    removeRecoveryCopy();
    return true;
}

bool askSaveFileName(App& app, const std::string& filter, const std::string& defaultPattern) {
    std::optional<ChosenFile> chosen =
        app.toolkit.saveFileDialog({filter, extensionOf(defaultPattern)});
    if (!chosen || chosen->fullPath.empty() || chosen->fileName.empty())
        return false;
    app.state.currentFileName = chosen->fileName;
    app.state.currentFileFolder = directoryOf(chosen->fullPath);
    return true;
}

} // namespace virlo
