// What the program asks of its window system besides the board: message boxes, file dialogs,
// the main window's caption, availability and focus, the pointer shape, pending events, the
// beep, the clipboard, the progress of a long operation and the end of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/picturerequest.h"

namespace virlo {

class Surface;

enum class MessageIcon { None, Critical, Exclamation };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };
enum class PointerShape { Default, Move };

// A file type as "label|pattern", e.g. "Virlo-prosjekter (*.vlp)|*.vlp", or several in a row
// ("label|pattern|label|pattern"), the first one chosen when the dialog opens; and the
// extension added to a name typed without one while the first type is chosen (another type
// chosen adds its own).
struct FileType {
    std::string filter;
    std::string defaultExtension;
};

struct ChosenFile {
    std::string fullPath;
    std::string fileName; // without folder
    int typeIndex = 0;    // the file type chosen in the dialog, counted from 0 in the filter
};

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// What the clipboard holds for a paste: methods in the plan's own text under the program's
// own type, and plain text; either may be missing.
struct ClipboardContents {
    std::optional<std::string> projectText; // UTF-8
    std::optional<std::string> plainText;   // UTF-8
};
inline constexpr const char* kProjectMimeType = "application/x-virlo-project";

struct ClientArea {
    float width = 0; // window units (millimetres)
    float height = 0;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // An empty title shows the program's name.
    virtual Answer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons) = 0;
    // The chosen file and its folder must exist; the name box starts with the last file chosen
    // in any file dialog of this run.
    virtual std::optional<ChosenFile> openFileDialog(const FileType& type) = 0;
    // Empty name box; asks before an existing file is overwritten; the folder must exist.
    virtual std::optional<ChosenFile> saveFileDialog(const FileType& type) = 0;
    // A folder that exists, chosen under title; its path ends with the folder separator.
    virtual std::optional<std::string> folderDialog(const std::string& title) = 0;

    virtual void setCaption(const std::string& caption) = 0;
    virtual std::string caption() const = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    virtual bool mainWindowEnabled() const = 0;
    virtual void focusMainWindow() = 0;
    virtual void repaintMainWindow() = 0;
    virtual ClientArea mainClientArea() const = 0;
    // The board's window and window-text colours, red in the lowest byte: those of the light
    // look it keeps whatever the desktop theme.
    virtual std::int32_t windowColor() const = 0;
    virtual std::int32_t windowTextColor() const = 0;
    // Asks the main window to close; it runs the closing question first.
    virtual void closeMainWindow() = 0;

    virtual void setPointerShape(PointerShape shape) = 0;
    virtual void processPendingEvents() = 0;
    virtual void beep() = 0;

    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual void setClipboardImage(const Surface& surface) = 0;
    // Copied methods: the plan's text under kProjectMimeType, and the same methods as plain
    // text for any other program.
    virtual void setClipboardMethods(const std::string& projectText,
                                     const std::string& plainText) = 0;
    virtual ClipboardContents clipboardContents() const = 0;

    // Ends the program at once, closing every window.
    virtual void endProgram() = 0;

    // ---- Progress of a long operation ----

    // A modal progress window with label and no way to cancel, shown only once the operation
    // has run for half a second. Between begin and end, progress moves its bar and now and
    // then lets the windows repaint, but leaves the user's input waiting. A message box shown
    // meanwhile is not hidden behind it.
    virtual void beginProgress(const std::string& label) = 0;
    virtual void progress(std::int64_t done, std::int64_t total) = 0;
    virtual void endProgress() = 0;
    // The same window with an "Avbryt" button, for an operation that can stop part way and
    // leave things as they were. Meanwhile the window takes the user's input, which the other
    // windows refuse while it is shown; progressCancelled tells whether "Avbryt" was pressed
    // (or the window closed) since it began. Ended by endProgress.
    virtual void beginCancellableProgress(const std::string& label) = 0;
    virtual bool progressCancelled() const = 0;

    // ---- Exports and the method information window ----

    // The process's current working directory, ending with the folder separator; empty when
    // it cannot be read.
    virtual std::string workingDirectory() const = 0;
    // The size in device pixels of the surface's whole picture, as the board shows it.
    virtual PixelSize surfacePixelSize(const Surface& surface) const = 0;
    // Writes that picture to path as a 24-bit BMP file, through a temporary file renamed over
    // the target. False with a Norwegian reason when it cannot be written.
    virtual bool saveSurfaceBitmap(const Surface& surface, const std::string& path,
                                   std::string* reason) = 0;
    // The board's resolution in pixels per millimetre, the one surfacePixelSize counts with.
    virtual double boardPixelsPerMm() const = 0;
    // Writes the picture the request asks for to path, telling its progress, if it has one, how
    // far it has come. False with a Norwegian reason when it cannot be written or was
    // cancelled; the file that was there then stays and no other is left behind.
    virtual bool saveSurfacePicture(const Surface& surface, const PictureRequest& request,
                                    const std::string& path, std::string* reason) = 0;
};

} // namespace virlo
