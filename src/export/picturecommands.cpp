#include "export/picturecommands.h"

#include <string>

#include "app/app.h"
#include "export/bmpfile.h"
#include "export/exportfile.h"

namespace virlo {
namespace {

constexpr const char* kPictureFilter = "Punktgrafikk (*.bmp)|*.bmp";
constexpr const char* kPicturePattern = "*.bmp";

std::string sizeText(PixelSize size) {
    return std::to_string(size.width) + " × " + std::to_string(size.height) + " punkter";
}

} // namespace

bool fitsBmpFile(PixelSize size) {
    return size.width > 0 && size.height > 0 && size.width <= INT32_MAX &&
           size.height <= INT32_MAX &&
           bmpFileSize(size.width, size.height) <= static_cast<std::int64_t>(UINT32_MAX);
}

void savePicture(App& app) {
    // Said before the dialog, so nobody names a file that cannot be made.
    const PixelSize size = app.toolkit.surfacePixelSize(app.canvas);
    if (!fitsBmpFile(size)) {
        app.toolkit.messageBox("Brettet er for stort til å lagres som BMP-bilde (" +
                                   sizeText(size) + "). Zoom ut eller komprimér brettet.",
                               "", MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    std::optional<std::string> path = askExportPath(app, kPictureFilter, kPicturePattern);
    if (!path)
        return;
    std::string reason;
    if (!app.toolkit.saveSurfaceBitmap(app.canvas, *path, &reason))
        reportExportFailure(app, *path, reason);
}

void copyPictureToClipboard(App& app) {
    const PixelSize size = app.toolkit.surfacePixelSize(app.canvas);
    if (size.width * size.height > kMaxClipboardPixels) {
        app.toolkit.messageBox("Brettet er for stort til å kopieres som bilde (" + sizeText(size) +
                                   "). Zoom ut, komprimér brettet eller lagre det som bilde.",
                               "", MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    app.toolkit.clearClipboard();
    app.toolkit.setClipboardImage(app.canvas);
}

} // namespace virlo
