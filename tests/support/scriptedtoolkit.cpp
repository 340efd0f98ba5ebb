/*
 * Plays the user and the window system for logic tests. A dialog call first records what was
 * asked, then takes the next entry from its script; an empty script gives a cancelled dialog or a
 * default button. The hooks run after their call has been recorded, so a test can look at the
 * state, or change it, in the middle of a program action.
 */
#include "support/scriptedtoolkit.h"

#include "core/paths.h"

namespace virlo::test {

Answer ScriptedToolkit::messageBox(const std::string& text, const std::string& title,
                                   MessageIcon icon, MessageButtons buttons) {
    messages.push_back({text, title, icon, buttons});
    // A scripted answer is returned as it is, even if the box has no such button.
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Yes;
}

namespace {
// A cancelled entry is used up like any other, so the following dialog gets the following entry.
// The path is copied before pop_front destroys the original.
std::optional<ChosenFile> take(std::deque<std::optional<std::string>>& script) {
    if (script.empty())
        return std::nullopt;
    std::optional<std::string> path = script.front();
    script.pop_front();
    if (!path)
        return std::nullopt;
    return ChosenFile{*path, fileNameOf(*path)};
}
} // namespace

std::optional<ChosenFile> ScriptedToolkit::openFileDialog(const FileType& type) {
    openDialogs.push_back(type);
    return take(openChoices);
}

std::optional<ChosenFile> ScriptedToolkit::saveFileDialog(const FileType& type) {
    saveDialogs.push_back(type);
    std::optional<ChosenFile> chosen = take(saveChoices);
    // The type entry is used up even when the dialog is cancelled, which keeps the two scripts in
    // step: with files {cancelled, a} and types {1, 2}, file a gets type 2.
    if (!saveTypeChoices.empty()) {
        if (chosen)
            chosen->typeIndex = saveTypeChoices.front();
        saveTypeChoices.pop_front();
    }
    return chosen;
}

std::optional<std::string> ScriptedToolkit::folderDialog(const std::string& title) {
    folderDialogs.push_back(title);
    if (folderChoices.empty())
        return std::nullopt;
    std::optional<std::string> folder = folderChoices.front();
    folderChoices.pop_front();
    return folder;
}

void ScriptedToolkit::setCaption(const std::string& caption) {
    currentCaption = caption;
    captions.push_back(caption);
}

void ScriptedToolkit::closeMainWindow() {
    ++closeRequests;
    if (onCloseRequest)
        onCloseRequest();
}

void ScriptedToolkit::setPointerShape(PointerShape shape) {
    pointer = shape;
    pointerShapes.push_back(shape);
}

void ScriptedToolkit::processPendingEvents() {
    ++pendingEventRuns;
    if (onPendingEvents)
        onPendingEvents();
}

void ScriptedToolkit::clearClipboard() {
    ++clipboardClears;
    clipboardText.clear();
    clipboardProjectText.reset();
}

void ScriptedToolkit::beginProgress(const std::string& label) {
    progressCalls.push_back("begin " + label);
    ++progressOpen;
}

void ScriptedToolkit::progress(std::int64_t done, std::int64_t total) {
    progressCalls.push_back(std::to_string(done) + "/" + std::to_string(total));
    if (onProgress)
        onProgress();
}

void ScriptedToolkit::beginCancellableProgress(const std::string& label) {
    // Going through beginProgress counts this one in progressOpen too, so the same endProgress
    // balances both kinds.
    beginProgress(label + " [Avbryt]");
}

void ScriptedToolkit::endProgress() {
    progressCalls.push_back("end");
    --progressOpen;
}

bool ScriptedToolkit::saveSurfaceBitmap(const Surface&, const std::string& path,
                                        std::string* reason) {
    savedBitmaps.push_back(path);
    // The failure text stays set, so later saves fail as well until the test empties it.
    if (bitmapFailure.empty())
        return true;
    if (reason)
        *reason = bitmapFailure;
    return false;
}

bool ScriptedToolkit::saveSurfacePicture(const Surface& surface, const PictureRequest& request,
                                         const std::string& path, std::string* reason) {
    savedPictures.push_back(
        {path, request.format, request.frame, request.titleOf, request.progress != nullptr});
    // A set writePicture decides the result alone: pictureFailure and the half-done report below
    // are skipped.
    if (writePicture)
        return writePicture(surface, request, path, reason);
    // Works on a copy, so a cancellation replaces the reason for this call and leaves
    // pictureFailure as the test set it.
    std::string failure = pictureFailure;
    if (request.progress && !request.progress->advance(1, 2))
        failure = "Bildet ble avbrutt.";
    if (failure.empty())
        return true;
    if (reason)
        *reason = failure;
    return false;
}

} // namespace virlo::test
