// A plan spread over the board as the big generated plans are: methods in columns of 130 units
// and rows of 80 in every colour and fill, each with a link to the next and one to any other, so
// that a board of a few thousand spans many chunks of drawing ahead and many index buckets. Its
// board is too big to render whole on every step: a few window-sized areas of it are.
#pragma once

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/numbers.h"
#include "core/records.h"
#include "platform/qt/surfacepainter.h"

namespace virlo::test {

inline std::string spreadMethodName(int i) {
    return "beregnOrdre" + std::to_string(i) + "()";
}

// The extent of the spread plan of this many methods, in board units.
struct SpreadExtent {
    float width, height;
};
inline SpreadExtent spreadExtent(int methods) {
    const int columns = std::max(10, static_cast<int>(std::sqrt(methods * 2.0)));
    const int rows = (methods + columns - 1) / columns;
    return {20.f + 130.f * static_cast<float>(columns), 20.f + 80.f * static_cast<float>(rows)};
}

inline void addSpreadPlan(App& app, int methods, std::mt19937& random) {
    static const char* const words[] = {"leser",   "alle", "linjer", "fra",      "filen",  "og",
                                        "sjekker", "at",   "summen", "stemmer,", "ellers", "feil."};
    static const std::int32_t colors[] = {16777215, 255,      65280,    16711680, 65535,
                                          16711935, 16776960, 12632256, 8421504};
    const auto below = [&](int n) {
        return static_cast<int>(random() % static_cast<std::uint32_t>(n));
    };
    const int columns = std::max(10, static_cast<int>(std::sqrt(methods * 2.0)));
    for (int i = 0; i < methods; ++i) {
        std::string summary;
        for (int k = 6 + below(10); k > 0; --k)
            summary += std::string(words[below(12)]) + (k > 1 ? " " : "");
        app.store.addMethod(
            makeItemRecord({numberText(20 + (i % columns) * 130 + below(20)),
                            numberText(20 + (i / columns) * 80 + below(10)), spreadMethodName(i),
                            summary, numberText(colors[i % 9]), numberText((i / 9) % 8)}),
            "");
    }
    for (int i = 0; i < methods; ++i) {
        app.store.addLoadedLink(
            makeLinkRecord(spreadMethodName(i), spreadMethodName((i + 1) % methods)));
        app.store.addLoadedLink(
            makeLinkRecord(spreadMethodName(i), spreadMethodName(below(methods))));
    }
}

// Window-sized areas of the board, corner to corner, painted as the window paints what it
// shows: from the operations the index finds there.
inline std::vector<QImage> renderAreas(const Surface& surface, double pixelsPerMm) {
    const double width = surface.width() * pixelsPerMm;
    const double height = surface.height() * pixelsPerMm;
    const QSizeF window(640, 480);
    std::vector<QImage> areas;
    for (const QPointF corner :
         {QPointF(0, 0), QPointF(width / 3, height * 2 / 3), QPointF(width / 2, height / 2),
          QPointF(width - window.width(), height - window.height())}) {
        const QRectF area(QPointF(std::max(0.0, corner.x()), std::max(0.0, corner.y())), window);
        QImage image(window.toSize(), QImage::Format_RGB32);
        image.fill(toQColor(surface.backgroundColor()));
        QPainter painter(&image);
        painter.translate(-area.topLeft());
        paintSurface(painter, surface, pixelsPerMm, area);
        areas.push_back(std::move(image));
    }
    return areas;
}

} // namespace virlo::test
