// The window toolkit of the exporter, which has no window: what the program would show in a
// message box goes to standard error, no file dialog is ever answered, and pictures are drawn
// at the resolution of a standard screen.
#pragma once

#include <string>

#include "platform/toolkit.h"

namespace virlo {

// 96 dots per inch, the resolution the board has on an ordinary screen.
inline constexpr double kExportPixelsPerMm = 96 / 25.4;

class HeadlessToolkit : public Toolkit {
public:
    Answer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                      MessageButtons buttons) override;
    std::optional<ChosenFile> openFileDialog(const FileType&) override { return std::nullopt; }
    std::optional<ChosenFile> saveFileDialog(const FileType&) override { return std::nullopt; }
    std::optional<std::string> folderDialog(const std::string&) override { return std::nullopt; }

    void setCaption(const std::string& caption) override { caption_ = caption; }
    std::string caption() const override { return caption_; }
    void setMainWindowEnabled(bool) override {}
    bool mainWindowEnabled() const override { return true; }
    void focusMainWindow() override {}
    void repaintMainWindow() override {}
    ClientArea mainClientArea() const override;
    std::int32_t windowColor() const override;
    std::int32_t windowTextColor() const override;
    void closeMainWindow() override {}

    void setPointerShape(PointerShape) override {}
    void processPendingEvents() override {}
    void beep() override {}

    void clearClipboard() override {}
    void setClipboardText(const std::string&) override {}
    void setClipboardImage(const Surface&) override {}
    void setClipboardMethods(const std::string&, const std::string&) override {}
    ClipboardContents clipboardContents() const override { return {}; }

    void endProgram() override {}

    // Nobody is there to watch.
    void beginProgress(const std::string&) override {}
    void progress(std::int64_t, std::int64_t) override {}
    void endProgress() override {}
    void beginCancellableProgress(const std::string&) override {}
    bool progressCancelled() const override { return false; }

    std::string workingDirectory() const override { return {}; }
    PixelSize surfacePixelSize(const Surface& surface) const override;
    bool saveSurfaceBitmap(const Surface& surface, const std::string& path,
                           std::string* reason) override;
    double boardPixelsPerMm() const override { return kExportPixelsPerMm; }
    bool saveSurfacePicture(const Surface& surface, const PictureRequest& request,
                            const std::string& path, std::string* reason) override;

    // How many messages have been printed so far.
    int messagesShown() const { return messagesShown_; }

private:
    std::string caption_ = "Virlo";
    int messagesShown_ = 0;
};

// The tool's name ("virlo-export: ") and the text on standard error.
void printError(const std::string& text);

} // namespace virlo
