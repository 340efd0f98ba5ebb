#include "platform/qt/surfacebitmap.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "export/bmpfile.h"
#include "export/picturecommands.h"
#include "platform/qt/surfacepainter.h"

namespace virlo {
namespace {

std::int64_t pixelsOf(double millimetres, double pixelsPerMm) {
    return std::max<std::int64_t>(1, std::llround(millimetres * pixelsPerMm));
}

} // namespace

PixelSize surfacePixelSize(const Surface& surface, double pixelsPerMm) {
    return {pixelsOf(surface.width(), pixelsPerMm), pixelsOf(surface.height(), pixelsPerMm)};
}

bool writeSurfaceBitmap(const Surface& surface, double pixelsPerMm, const std::string& path,
                        std::string* reason, std::int64_t bandPixels) {
    const PixelSize size = surfacePixelSize(surface, pixelsPerMm);
    if (!fitsBmpFile(size)) {
        if (reason)
            *reason = "Brettet er for stort for et BMP-bilde.";
        return false;
    }
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const int bandHeight =
        static_cast<int>(std::clamp<std::int64_t>(bandPixels / width, 1, height));
    // Each band is painted with a margin above and below that is not written: a slanting line
    // cut at the picture's edge can come out a pixel off at the edge itself, and that edge then
    // lies in the margin.
    constexpr int kMargin = 8;
    QImage band(width, bandHeight + 2 * kMargin, QImage::Format_RGB32);
    if (band.isNull()) {
        if (reason)
            *reason = "Det er ikke nok minne til å tegne bildet.";
        return false;
    }
    BmpFileWriter writer;
    const auto pixelsPerMetre = static_cast<std::int32_t>(std::lround(pixelsPerMm * 1000));
    if (!writer.open(path, width, height, pixelsPerMetre, reason))
        return false;
    const QColor background = toQColor(surface.backgroundColor());
    // BMP rows run from the bottom up, so the bands are painted from the bottom too.
    for (int bottom = height; bottom > 0; bottom -= bandHeight) {
        const int top = std::max(0, bottom - bandHeight);
        band.fill(background);
        {
            QPainter painter(&band);
            painter.translate(0, kMargin - top);
            paintSurface(painter, surface, pixelsPerMm,
                         QRectF(0, top - kMargin, width, bottom - top + 2 * kMargin));
        }
        for (int y = bottom - 1; y >= top; --y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(band.constScanLine(y - top + kMargin));
            if (!writer.writeRow(row, reason))
                return false;
        }
    }
    return writer.commit(reason);
}

} // namespace virlo
