#include "platform/qt/pngpicture.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "core/replacingfile.h"
#include "platform/chunkedwork.h"
#include "platform/qt/pngstream.h"
#include "platform/qt/surfacepainter.h"

namespace virlo {
namespace {

// Each band is painted with a margin above and below that is not written, as the bitmap's are:
// a slanting line cut at the edge of what is painted can come out a pixel off there, and that
// edge then lies in the margin.
constexpr int kMargin = 8;
constexpr std::int64_t kBytesPerPaintedPixel = 4;
// The bands being painted at once hold at most this much. The deflated bands waiting to be
// written come on top, a small part of it, as a board compresses to a few per cent.
constexpr std::int64_t kPaintingBytes = 192LL * 1024 * 1024;
constexpr unsigned kMostThreads = 8;

bool fail(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return false;
}

std::string sizeText(const PictureFrame& frame) {
    return std::to_string(frame.width) + " × " + std::to_string(frame.height) + " punkter";
}

// The rows of a band and the threads painting them, so the bands painted at once fit in memory.
struct BandLayout {
    int rows = 0;
    int bands = 0;
    unsigned threads = 1;
};

std::optional<BandLayout> bandLayoutFor(std::int64_t width, std::int64_t height,
                                        const PngBanding& banding) {
    const std::int64_t rowBytes = width * kBytesPerPaintedPixel;
    // The rows every thread's band holds together, margins included.
    const std::int64_t paintedRows = kPaintingBytes / rowBytes;
    if (paintedRows < 1 + 2 * kMargin)
        return std::nullopt;
    // More threads share those rows in thinner bands, which spend more of their painting on
    // margins; until the margins are as many rows as the band's own, more threads still paint
    // faster. Only a very wide picture has that few rows to share.
    const unsigned wanted =
        banding.threads ? banding.threads : std::min(kMostThreads, processorsToUse());
    const std::int64_t threads = std::clamp<std::int64_t>(paintedRows / (4 * kMargin), 1, wanted);
    const std::int64_t rows = std::clamp<std::int64_t>(
        std::min(paintedRows / threads - 2 * kMargin, banding.bandPixels / width), 1, height);
    BandLayout layout;
    layout.rows = static_cast<int>(rows);
    layout.bands = static_cast<int>((height + rows - 1) / rows);
    layout.threads = static_cast<unsigned>(std::min<std::int64_t>(threads, layout.bands));
    return layout;
}

// What one thread paints bands with, made on first use and kept for the bands after.
struct BandPainter {
    QImage image;
    std::unique_ptr<PngBandEncoder> encoder;
};

struct BandJob {
    const Surface& surface;
    const PictureFrame& frame;
    PngLayout png;
    BandLayout layout;
    QImage::Format format;
    QColor background;

    PngBand paint(BandPainter& painter, int band) const {
        if (!painter.encoder) {
            painter.image =
                QImage(static_cast<int>(frame.width), layout.rows + 2 * kMargin, format);
            if (painter.image.isNull())
                throw std::bad_alloc();
            painter.encoder = std::make_unique<PngBandEncoder>(png);
        }
        const std::int64_t top = std::int64_t{band} * layout.rows;
        const int rows = static_cast<int>(std::min<std::int64_t>(layout.rows, frame.height - top));
        const double boardTop = static_cast<double>(frame.top + top);
        painter.image.fill(background);
        {
            QPainter qp(&painter.image);
            qp.translate(-static_cast<double>(frame.left), kMargin - boardTop);
            paintSurface(qp, surface, frame.pixelsPerMm,
                         QRectF(static_cast<double>(frame.left), boardTop - kMargin,
                                static_cast<double>(frame.width), rows + 2 * kMargin),
                         background);
        }
        painter.encoder->begin();
        for (int y = 0; y < rows; ++y)
            painter.encoder->addRow(
                reinterpret_cast<const std::uint32_t*>(painter.image.constScanLine(kMargin + y)));
        return painter.encoder->finish(band == layout.bands - 1);
    }
};

QColor backgroundOf(const Surface& surface, PictureBackground background) {
    switch (background) {
    case PictureBackground::Board:
        break;
    case PictureBackground::White:
        return Qt::white;
    case PictureBackground::None:
        return Qt::transparent;
    }
    return toQColor(surface.backgroundColor());
}

std::uint32_t pixelsPerMetre(double pixelsPerMm) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(pixelsPerMm * 1000), 1L, 0x7FFFFFFFL));
}

} // namespace

bool writePngPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason, const PngBanding& banding) {
    const PictureFrame& frame = request.frame;
    if (frame.width <= 0 || frame.height <= 0)
        return fail(reason, "Bildet har ingen størrelse (" + sizeText(frame) + ").");
    if (frame.width > kPngMostPixelsPerSide || frame.height > kPngMostPixelsPerSide)
        return fail(reason, "Bildet er for stort for PNG-formatet (" + sizeText(frame) +
                                "); en side kan være høyst " +
                                std::to_string(kPngMostPixelsPerSide) + " punkter.");
    const std::optional<BandLayout> layout = bandLayoutFor(frame.width, frame.height, banding);
    if (!layout)
        return fail(reason, "Det er ikke nok minne til å tegne bildet.");
    const bool transparent = frame.background == PictureBackground::None;
    const BandJob job{
        surface,
        frame,
        {static_cast<std::uint32_t>(frame.width), static_cast<std::uint32_t>(frame.height),
         transparent ? PngColour::Rgba : PngColour::Rgb, pixelsPerMetre(frame.pixelsPerMm)},
        *layout,
        transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32,
        backgroundOf(surface, frame.background)};

    // Bands painted ahead of the one written wait deflated, a few per cent of their pixels'
    // memory, so the threads may run well ahead: this thread paints bands too while it waits,
    // and the others should not stand still until it is done with one.
    constexpr int kBandsAheadPerThread = 4;
    ReplacingFile file;
    if (!file.open(path, reason) || !file.write(pngFileStart(job.png), reason))
        return false;
    try {
        // Worker 0 is this thread, which paints too while it waits for the next band.
        std::vector<BandPainter> painters(layout->threads);
        std::vector<PngBand> bands(static_cast<size_t>(layout->bands));
        ChunkedWork work(bands.size(), layout->threads - 1, kBandsAheadPerThread * layout->threads,
                         [&](unsigned worker, size_t band) {
                             bands[band] = job.paint(painters[worker], static_cast<int>(band));
                         });
        PngBandJoiner joiner;
        for (int k = 0; k < layout->bands; ++k) {
            work.waitFor(static_cast<size_t>(k));
            const PngBand band = std::move(bands[static_cast<size_t>(k)]);
            if (!file.write(joiner.chunkOf(band, k == 0, k == layout->bands - 1), reason))
                return false;
            if (request.progress && !request.progress->advance(k + 1, layout->bands))
                return fail(reason, "Bildet ble avbrutt.");
        }
    } catch (const std::bad_alloc&) {
        return fail(reason, "Det er ikke nok minne til å tegne bildet.");
    }
    return file.write(pngFileEnd(), reason) && file.commit(reason);
}

} // namespace virlo
