/*
 * Makes a board picture wholly in memory as PNG, SVG or PDF, then hands the finished bytes to one
 * file writer. PNG goes through a rendered image and an image writer, while the two vector formats
 * open a painter on their own device and share one board-painting step. A step that fails before
 * the bytes are complete returns false with a reason, and the target file has not been touched by
 * then.
 */
#include "cli/pictureformats.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "core/textfile.h"
#include "platform/qt/surfacebitmap.h"
#include "platform/qt/surfacepainter.h"

namespace virlo {
namespace {

// The pictures are made in memory and written in one go, so a failed write keeps the old file.
bool writeBytes(const QByteArray& bytes, const std::string& path, std::string* reason) {
    return writeFileSafely(path, std::string_view(bytes.constData(), bytes.size()), reason);
}

// Always false, so a caller can return it directly; a null reason is allowed and drops the text.
bool fail(std::string* reason, const char* text) {
    if (reason)
        *reason = text;
    return false;
}

// Background and board, as the board widget paints them.
void paintBoard(QPainter& painter, const Surface& surface, double pixelsPerMm, QSizeF pixels) {
    const QRectF all(QPointF(0, 0), pixels);
    painter.fillRect(all, toQColor(surface.backgroundColor()));
    paintSurface(painter, surface, pixelsPerMm, all);
}

QSizeF pixelSizeOf(const Surface& surface, double pixelsPerMm) {
    const PixelSize size = surfacePixelSize(surface, pixelsPerMm);
    return QSizeF(static_cast<double>(size.width), static_cast<double>(size.height));
}

} // namespace

bool writeSurfacePng(const Surface& surface, double pixelsPerMm, const std::string& path,
                     std::string* reason) {
    const QImage image = renderSurface(surface, pixelsPerMm);
    if (image.isNull())
        return fail(reason, "Det er ikke nok minne til å tegne bildet.");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named outright, as a buffer has no file name whose extension could tell it.
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return fail(reason, "Bildet kunne ikke gjøres om til PNG.");
    return writeBytes(bytes, path, reason);
}

bool writeSurfaceSvg(const Surface& surface, double pixelsPerMm, const std::string& path,
                     std::string* reason) {
    const QSizeF pixels = pixelSizeOf(surface, pixelsPerMm);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(pixels.toSize());
    // The size above is rounded to whole pixels, but the view box keeps the painter's own
    // coordinates, so one painted unit stays one board pixel.
    svg.setViewBox(QRectF(QPointF(0, 0), pixels));
    // Pixels per millimetre become dots per inch, 25.4 mm to the inch: 10 pixels per mm give 254.
    // Size, view box and resolution must be set before the painter begins.
    svg.setResolution(qRound(pixelsPerMm * 25.4));
    svg.setTitle(QStringLiteral("Virlo"));
    QPainter painter;
    if (!painter.begin(&svg))
        return fail(reason, "SVG-bildet kunne ikke lages.");
    paintBoard(painter, surface, pixelsPerMm, pixels);
    // Ending the painter is what completes the document in the buffer; bytes taken earlier would
    // be cut short.
    painter.end();
    return writeBytes(bytes, path, reason);
}

bool writeSurfacePdf(const Surface& surface, double pixelsPerMm, const std::string& path,
                     std::string* reason) {
    const QSizeF pixels = pixelSizeOf(surface, pixelsPerMm);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("Virlo"));
    // With this resolution one painter unit is about one board pixel, so the same painting code
    // fits the page: 1000 pixels at 10 per mm are a 100 mm page at 254 dots per inch.
    pdf.setResolution(qRound(pixelsPerMm * 25.4));
    // One page exactly the board's size, without margins.
    pdf.setPageLayout(QPageLayout(QPageSize(pixels / pixelsPerMm, QPageSize::Millimeter),
                                  QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf))
        return fail(reason, "PDF-dokumentet kunne ikke lages.");
    paintBoard(painter, surface, pixelsPerMm, pixels);
    painter.end();
    return writeBytes(bytes, path, reason);
}

} // namespace virlo
