#include "platform/qt/pdfpicture.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <new>

#include "core/replacingfile.h"
#include "platform/qt/replacingfiledevice.h"
#include "platform/qt/surfacepainter.h"

namespace virlo {
namespace {

bool fail(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return false;
}

// A PDF page has no transparent ground: a picture without background is white.
QColor pageColourOf(const Surface& surface, PictureBackground background) {
    if (background == PictureBackground::Board)
        return toQColor(surface.backgroundColor());
    return Qt::white;
}

// About what the document takes in the file per operation drawn, to tell how far it has come
// from the bytes written: Qt writes some while the page is painted and the rest at its end.
constexpr qint64 kBytesPerOperation = 160;
constexpr qint64 kBytesBetweenReports = 256 * 1024;

// Tells the request's progress how far the document has come; false once it is cancelled.
class PdfProgress {
public:
    PdfProgress(const PictureRequest& request, std::int64_t operations)
        : progress_(request.progress), total_(std::max<std::int64_t>(1, operations)) {}

    bool started() { return advance(0); }
    bool writing(qint64 written) {
        if (written - reported_ < kBytesBetweenReports)
            return !cancelled_;
        reported_ = written;
        return advance(std::min<std::int64_t>(total_ - 1, written / kBytesPerOperation));
    }
    bool finished() { return advance(total_); }
    bool cancelled() const { return cancelled_; }

private:
    bool advance(std::int64_t done) {
        if (!cancelled_ && progress_ && !progress_->advance(done, total_))
            cancelled_ = true;
        return !cancelled_;
    }

    PictureProgress* progress_;
    std::int64_t total_;
    qint64 reported_ = 0;
    bool cancelled_ = false;
};

// Paints the frame on the document's one page, which is the frame's size at its resolution.
bool paintPage(QPdfWriter& pdf, const Surface& surface, const PictureFrame& frame) {
    const double dotsPerInch = frame.pixelsPerMm * 25.4;
    // Whole dots per inch as near the frame's as may be keep the page's numbers the picture's
    // pixels, short in the file; the painter's scale makes up the rest.
    const int resolution = static_cast<int>(std::clamp(std::lround(dotsPerInch), 1L, 100000L));
    pdf.setResolution(resolution);
    const QSizeF millimetres(static_cast<double>(frame.width) / frame.pixelsPerMm,
                             static_cast<double>(frame.height) / frame.pixelsPerMm);
    // Exactly the frame's size: left to itself Qt would take a paper size near it.
    const QPageSize size(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (!pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF())))
        return false;
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    painter.scale(resolution / dotsPerInch, resolution / dotsPerInch);
    const QColor page = pageColourOf(surface, frame.background);
    const QRectF shown(static_cast<double>(frame.left), static_cast<double>(frame.top),
                       static_cast<double>(frame.width), static_cast<double>(frame.height));
    painter.translate(-shown.topLeft());
    painter.fillRect(shown, page);
    paintSurface(painter, surface, frame.pixelsPerMm, shown, page);
    return painter.end();
}

} // namespace

bool writePdfPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason) {
    const PictureFrame& frame = request.frame;
    if (frame.width <= 0 || frame.height <= 0 || !(frame.pixelsPerMm > 0))
        return fail(reason, "Bildet har ingen størrelse (" + std::to_string(frame.width) + " × " +
                                std::to_string(frame.height) + " punkter).");
    PdfProgress progress(request, static_cast<std::int64_t>(surface.picture().opCount()));
    if (!progress.started())
        return fail(reason, "Bildet ble avbrutt.");
    ReplacingFile file;
    if (!file.open(path, reason))
        return false;
    ReplacingFileDevice device(file);
    device.open(QIODevice::WriteOnly);
    bool painted = false;
    try {
        QPdfWriter pdf(&device);
        pdf.setCreator(QStringLiteral("Virlo"));
        device.setWatcher([&](qint64 written) { return progress.writing(written); });
        painted = paintPage(pdf, surface, frame);
    } catch (const std::bad_alloc&) {
        return fail(reason, "Det er ikke nok minne til å tegne bildet.");
    }
    if (progress.cancelled())
        return fail(reason, "Bildet ble avbrutt.");
    if (device.failed())
        return fail(reason, device.failure());
    if (!painted)
        return fail(reason, "PDF-dokumentet kunne ikke lages.");
    if (!progress.finished())
        return fail(reason, "Bildet ble avbrutt.");
    return file.commit(reason);
}

} // namespace virlo
