// A window toolkit for logic tests: questions and file dialogs are answered from scripts, and
// everything the program asked for (messages, captions, beeps, clipboard) is recorded.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace virlo::test {

struct ShownMessage {
    std::string text;
    std::string title;
    MessageIcon icon;
    MessageButtons buttons;
};

class ScriptedToolkit : public Toolkit {
public:
    // Answers given in order; when the script runs out, the first button's answer is given.
    std::deque<Answer> answers;
    // Files chosen in order; nullopt is a cancelled dialog. Empty script: cancelled.
    std::deque<std::optional<std::string>> openChoices;
    std::deque<std::optional<std::string>> saveChoices;
    // The file type chosen in each save dialog, in order; the first type when it runs out.
    std::deque<int> saveTypeChoices;
    // Folders chosen in order, each ending with "/"; nullopt is a cancelled dialog.
    std::deque<std::optional<std::string>> folderChoices;
    std::vector<std::string> folderDialogs; // their titles

    std::vector<ShownMessage> messages;
    std::vector<FileType> openDialogs;
    std::vector<FileType> saveDialogs;
    std::vector<std::string> captions;
    std::string currentCaption = "Virlo";
    bool enabled = true;
    int focusCount = 0;
    int repaints = 0;
    int beeps = 0;
    int pendingEventRuns = 0;
    std::function<void()> onPendingEvents; // runs inside processPendingEvents, if set
    PointerShape pointer = PointerShape::Default;
    std::vector<PointerShape> pointerShapes;
    std::string clipboardText; // plain text; empty for none
    std::optional<std::string> clipboardProjectText;
    int clipboardImages = 0;
    int clipboardClears = 0;
    bool ended = false;
    int closeRequests = 0;
    std::function<void()> onCloseRequest;
    ClientArea clientArea{250, 170};

    Answer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                      MessageButtons buttons) override;
    std::optional<ChosenFile> openFileDialog(const FileType& type) override;
    std::optional<ChosenFile> saveFileDialog(const FileType& type) override;
    std::optional<std::string> folderDialog(const std::string& title) override;

    void setCaption(const std::string& caption) override;
    std::string caption() const override { return currentCaption; }
    void setMainWindowEnabled(bool e) override { enabled = e; }
    bool mainWindowEnabled() const override { return enabled; }
    void focusMainWindow() override { ++focusCount; }
    void repaintMainWindow() override { ++repaints; }
    ClientArea mainClientArea() const override { return clientArea; }
    std::int32_t windowColor() const override { return 0xF0F0F0; }
    std::int32_t windowTextColor() const override { return 0; }
    void closeMainWindow() override;

    void setPointerShape(PointerShape shape) override;
    void processPendingEvents() override;
    void beep() override { ++beeps; }

    void clearClipboard() override;
    void setClipboardText(const std::string& text) override { clipboardText = text; }
    void setClipboardImage(const Surface&) override { ++clipboardImages; }
    void setClipboardMethods(const std::string& projectText,
                             const std::string& plainText) override {
        clipboardProjectText = projectText;
        clipboardText = plainText;
    }
    ClipboardContents clipboardContents() const override {
        ClipboardContents contents{clipboardProjectText, std::nullopt};
        if (!clipboardText.empty())
            contents.plainText = clipboardText;
        return contents;
    }

    void endProgram() override { ended = true; }

    // Every progress call in order: "begin LABEL", "begin LABEL [Avbryt]" for a cancellable
    // one, "DONE/TOTAL", "end".
    std::vector<std::string> progressCalls;
    int progressOpen = 0;             // begun and not yet ended
    std::function<void()> onProgress; // runs inside progress, if set
    bool cancelPressed = false;       // what progressCancelled answers

    void beginProgress(const std::string& label) override;
    void progress(std::int64_t done, std::int64_t total) override;
    void endProgress() override;
    void beginCancellableProgress(const std::string& label) override;
    bool progressCancelled() const override { return cancelPressed; }

    // ---- Exports and the method information window ----
    std::string currentDirectory; // what workingDirectory gives
    PixelSize pictureSize{800, 600};
    // Bitmaps asked for, in order; a non-empty failure makes the next save fail with it.
    std::vector<std::string> savedBitmaps;
    std::string bitmapFailure;
    // Other pictures asked for, in order (the progress only lives during the call, so it is
    // not kept). When writePicture is set, it writes them (writeSurfacePicture does it as the
    // program does); otherwise a non-empty failure makes the next one fail with it, and each
    // tells its progress once that it is half done, as a writer would, and stops when that
    // answers false.
    struct SavedPicture {
        std::string path;
        PictureFormat format;
        PictureFrame frame;
        std::function<std::string(std::uint64_t layer)> titleOf;
        bool watched; // it had a progress
    };
    std::vector<SavedPicture> savedPictures;
    std::string pictureFailure;
    std::function<bool(const Surface&, const PictureRequest&, const std::string&, std::string*)>
        writePicture;
    double pixelsPerMm = 96 / 25.4;

    std::string workingDirectory() const override { return currentDirectory; }
    PixelSize surfacePixelSize(const Surface&) const override { return pictureSize; }
    bool saveSurfaceBitmap(const Surface& surface, const std::string& path,
                           std::string* reason) override;
    double boardPixelsPerMm() const override { return pixelsPerMm; }
    bool saveSurfacePicture(const Surface& surface, const PictureRequest& request,
                            const std::string& path, std::string* reason) override;
};

} // namespace virlo::test
