#include "platform/qt/hatchtiles.h"

#include <QImage>
#include <QPainter>

#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacepainter.h"

namespace virlo {

QImage hatchTile(int pattern) {
    // A box reaching past the tile on every side, so its outline lies outside it, painted
    // black on white at one pixel per board unit.
    QtTextMetrics metrics;
    Surface box(metrics);
    box.setWidth(kHatchTilePixels);
    box.setHeight(kHatchTilePixels);
    box.setScale(kHatchTilePixels, kHatchTilePixels);
    box.setFillPattern(pattern);
    box.setFillColor(0);
    box.rectangle(-4, -4, kHatchTilePixels + 4, kHatchTilePixels + 4);
    QImage tile(kHatchTilePixels, kHatchTilePixels, QImage::Format_RGB32);
    tile.fill(Qt::white);
    {
        QPainter painter(&tile);
        paintSurface(painter, box, 1, QRectF(tile.rect()), Qt::white);
    }
    return tile;
}

std::vector<HatchRun> hatchTileRuns(int pattern) {
    const QImage tile = hatchTile(pattern);
    const auto isSet = [&](int x, int y) { return tile.pixel(x, y) != qRgb(255, 255, 255); };
    std::vector<HatchRun> runs;
    int set = 0;
    for (int y = 0; y < kHatchTilePixels; ++y) {
        for (int x = 0; x < kHatchTilePixels;) {
            if (!isSet(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < kHatchTilePixels && isSet(x, y))
                ++x;
            set += x - start;
            runs.push_back({start, y, x - start});
        }
    }
    // A tile wholly set or wholly open is a solid fill or none.
    if (set == kHatchTilePixels * kHatchTilePixels)
        runs.clear();
    return runs;
}

std::string hatchTilePath(int pattern) {
    std::string path;
    for (const HatchRun& run : hatchTileRuns(pattern))
        path += 'M' + std::to_string(run.x) + ' ' + std::to_string(run.y) + 'h' +
                std::to_string(run.length) + "v1h-" + std::to_string(run.length) + 'z';
    return path;
}

} // namespace virlo
