// The board's picture written as a BMP file in horizontal bands: each band is painted with the
// one surface painter and its rows go straight to the file, so a board of any size the format
// can hold is saved without holding its whole picture in memory.
#pragma once

#include <string>

#include "platform/surface.h"
#include "platform/toolkit.h"

namespace virlo {

// The picture's size in pixels at the given resolution, as the board widget sizes itself.
PixelSize surfacePixelSize(const Surface& surface, double pixelsPerMm);

// Pixels painted at a time: a band of about 64 MB.
inline constexpr std::int64_t kBandPixels = 16LL * 1024 * 1024;

// False with a Norwegian reason when the file cannot be written; the previous file then stays.
bool writeSurfaceBitmap(const Surface& surface, double pixelsPerMm, const std::string& path,
                        std::string* reason, std::int64_t bandPixels = kBandPixels);

} // namespace virlo
