#include "export/picturecommands.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/app.h"
#include "core/paths.h"
#include "export/bmpfile.h"
#include "export/exportfile.h"
#include "export/pictureframe.h"

namespace virlo {
namespace {

// The dialog's file types in the order its list shows them; the first is the default.
struct PictureType {
    const char* label;
    const char* extension;
    PictureFormat format;
};
constexpr PictureType kPictureTypes[] = {
    {"Punktgrafikk (*.bmp)", "bmp", PictureFormat::Bmp},
    {"PNG-bilde (*.png)", "png", PictureFormat::Png},
    {"SVG-tegning (*.svg)", "svg", PictureFormat::Svg},
    {"PDF-dokument (*.pdf)", "pdf", PictureFormat::Pdf},
};

FileType pictureFileType() {
    std::string filter;
    for (const PictureType& type : kPictureTypes)
        filter += std::string(filter.empty() ? "" : "|") + type.label + "|*." + type.extension;
    return {filter, kPictureTypes[0].extension};
}

bool sameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// A known ending wins over the type in the list, so "brett.png" is a PNG whatever was chosen;
// a name with another ending is written in the chosen type.
PictureFormat formatOf(const ChosenFile& chosen) {
    const size_t dot = chosen.fileName.find_last_of('.');
    if (dot != std::string::npos) {
        const std::string_view ending = std::string_view(chosen.fileName).substr(dot + 1);
        for (const PictureType& type : kPictureTypes)
            if (sameLetters(ending, type.extension))
                return type.format;
    }
    const auto last = static_cast<int>(std::size(kPictureTypes)) - 1;
    return kPictureTypes[std::clamp(chosen.typeIndex, 0, last)].format;
}

std::string sizeText(PixelSize size) {
    return std::to_string(size.width) + " × " + std::to_string(size.height) + " punkter";
}

void saveBitmap(App& app, const std::string& path) {
    const PixelSize size = app.toolkit.surfacePixelSize(app.canvas);
    if (!fitsBmpFile(size)) {
        app.toolkit.messageBox("Brettet er for stort til å lagres som BMP-bilde (" +
                                   sizeText(size) + "). Zoom ut eller komprimér brettet.",
                               "", MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    std::string reason;
    if (!app.toolkit.saveSurfaceBitmap(app.canvas, path, &reason))
        reportExportFailure(app, path, reason);
}

// The toolkit's progress window with "Avbryt", from construction to destruction; a press on
// it cancels the picture.
class CancellableProgress : public PictureProgress {
public:
    CancellableProgress(Toolkit& toolkit, const std::string& label) : toolkit_(toolkit) {
        toolkit_.beginCancellableProgress(label);
    }
    ~CancellableProgress() override { toolkit_.endProgress(); }
    CancellableProgress(const CancellableProgress&) = delete;
    CancellableProgress& operator=(const CancellableProgress&) = delete;

    bool advance(std::int64_t done, std::int64_t total) override {
        toolkit_.progress(done, total);
        cancelled_ = toolkit_.progressCancelled();
        return !cancelled_;
    }
    bool cancelled() const { return cancelled_; }

private:
    Toolkit& toolkit_;
    bool cancelled_ = false;
};

// App::writingPicture for as long as it lives, however the writing ends.
class WritingPicture {
public:
    explicit WritingPicture(App& app) : app_(app) { app_.writingPicture = true; }
    ~WritingPicture() { app_.writingPicture = false; }
    WritingPicture(const WritingPicture&) = delete;
    WritingPicture& operator=(const WritingPicture&) = delete;

private:
    App& app_;
};

// Drawn by the exporter's writers, of the cells as the exporter crops them.
void saveDrawnPicture(App& app, PictureFormat format, const std::string& path) {
    PictureRequest request;
    request.format = format;
    request.frame = pictureFrameOf(app, app.toolkit.boardPixelsPerMm(), PictureSizing{});
    request.titleOf = cellTitles(app);
    std::string reason;
    bool written = false;
    bool cancelled = false;
    {
        // Closed before the failure is said.
        CancellableProgress progress(app.toolkit, "Lagrer «" + fileNameOf(path) + "» …");
        request.progress = &progress;
        const WritingPicture writing(app);
        written = app.toolkit.saveSurfacePicture(app.canvas, request, path, &reason);
        cancelled = progress.cancelled();
    }
    // The user stopped it and knows: nothing more to say.
    if (!written && !cancelled)
        reportExportFailure(app, path, reason);
}

} // namespace

bool fitsBmpFile(PixelSize size) {
    return size.width > 0 && size.height > 0 && size.width <= INT32_MAX &&
           size.height <= INT32_MAX &&
           bmpFileSize(size.width, size.height) <= static_cast<std::int64_t>(UINT32_MAX);
}

void savePicture(App& app) {
    // The dialog is asked itself, for the type chosen in it; the project keeps its own file.
    const std::optional<ChosenFile> chosen = app.toolkit.saveFileDialog(pictureFileType());
    if (!chosen || chosen->fullPath.empty() || chosen->fileName.empty())
        return;
    // A board too big for a BMP may still make the other pictures, which have their own limits
    // and show only the cells: so the size is looked at once the format is known.
    const PictureFormat format = formatOf(*chosen);
    if (format == PictureFormat::Bmp)
        saveBitmap(app, chosen->fullPath);
    else
        saveDrawnPicture(app, format, chosen->fullPath);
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
