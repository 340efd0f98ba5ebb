// The window toolkit realised with Qt: message boxes with Norwegian buttons, Qt's file dialogs,
// the main window's caption, availability and focus, the clipboard, the progress window and the
// program's end.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "platform/qtwidgets/progresswindow.h"
#include "platform/toolkit.h"

namespace virlo {

class QtToolkit : public Toolkit {
public:
    void setMainWindow(QMainWindow* window) { mainWindow_ = window; }
    bool endRequested() const { return endRequested_; }

    Answer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                      MessageButtons buttons) override;
    std::optional<ChosenFile> openFileDialog(const FileType& type) override;
    std::optional<ChosenFile> saveFileDialog(const FileType& type) override;
    std::optional<std::string> folderDialog(const std::string& title) override;

    void setCaption(const std::string& caption) override;
    std::string caption() const override;
    void setMainWindowEnabled(bool enabled) override;
    bool mainWindowEnabled() const override;
    void focusMainWindow() override;
    void repaintMainWindow() override;
    ClientArea mainClientArea() const override;
    std::int32_t windowColor() const override;
    std::int32_t windowTextColor() const override;
    void closeMainWindow() override;

    void setPointerShape(PointerShape shape) override;
    void processPendingEvents() override;
    void beep() override;

    void clearClipboard() override;
    void setClipboardText(const std::string& text) override;
    void setClipboardImage(const Surface& surface) override;
    void setClipboardMethods(const std::string& projectText, const std::string& plainText) override;
    ClipboardContents clipboardContents() const override;

    void endProgram() override;

    void beginProgress(const std::string& label) override;
    void progress(std::int64_t done, std::int64_t total) override;
    void endProgress() override;
    void beginCancellableProgress(const std::string& label) override;
    bool progressCancelled() const override;

    // ---- Exports and the method information window ----
    std::string workingDirectory() const override;
    PixelSize surfacePixelSize(const Surface& surface) const override;
    bool saveSurfaceBitmap(const Surface& surface, const std::string& path,
                           std::string* reason) override;
    // The main window's resolution, so pictures match the board on screen.
    double boardPixelsPerMm() const override;
    bool saveSurfacePicture(const Surface& surface, const PictureRequest& request,
                            const std::string& path, std::string* reason) override;

private:
    std::optional<ChosenFile> runFileDialog(const FileType& type, bool save);

    QPointer<QMainWindow> mainWindow_;
    std::unique_ptr<ProgressWindow> progress_;
    QString lastChosenPath_;
    bool endRequested_ = false;
};

// Qt's filter texts for "label|pattern|label|pattern…", one for each type.
QStringList qtFiltersOf(const std::string& filter);

} // namespace virlo
