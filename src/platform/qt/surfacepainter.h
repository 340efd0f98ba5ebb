// Replays a surface's picture with a QPainter: the board widget, the saved and copied
// pictures all paint through here, so they show the same thing.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include "platform/surface.h"

namespace virlo {

// The board is a drawing, not a widget: whatever the desktop theme, it keeps the window and
// window-text colours of the standard light palette.
inline constexpr std::int32_t kLightWindowColor = 0xEFEFEF;
inline constexpr std::int32_t kLightWindowTextColor = 0x000000;

// Dashes and gaps of a dashed pen, in pen widths, measured from the start of each line; a
// circle longer round than kLongestDashedRound pixels gets no dashes.
inline constexpr double kDashLength = 4;
inline constexpr double kGapLength = 3;
inline constexpr double kLongestDashedRound = 1e6;

QColor toQColor(std::int32_t bgr);
std::int32_t fromQColor(const QColor& color);

// Paints the operations that meet exposed (device pixels, origin at the surface's top-left).
void paintSurface(QPainter& painter, const Surface& surface, double pixelsPerMm,
                  const QRectF& exposed);
// The same with another colour in the gaps of hatched fills, where the board's background
// would show (white, or transparent for a picture without background).
void paintSurface(QPainter& painter, const Surface& surface, double pixelsPerMm,
                  const QRectF& exposed, const QColor& background);

// The same for the operations drawn from position first on: painted over a picture that
// already shows those before, it makes what paintSurface makes.
void paintSurfaceFrom(QPainter& painter, const Surface& surface, double pixelsPerMm,
                      const QRectF& exposed, size_t first);

// The whole picture at the given resolution, on the surface's background colour.
QImage renderSurface(const Surface& surface, double pixelsPerMm);

} // namespace virlo
