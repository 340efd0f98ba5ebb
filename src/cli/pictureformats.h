// The board as PNG, SVG and PDF: drawn from the same display list with the same paint function
// as the screen and the BMP file, so the vector formats hold the board's texts as text.
#pragma once

#include <string>

#include "platform/surface.h"

namespace virlo {

// Each writes the whole board through a file that replaces its target only when complete;
// false with a Norwegian reason when it cannot.
bool writeSurfacePng(const Surface& surface, double pixelsPerMm, const std::string& path,
                     std::string* reason);
bool writeSurfaceSvg(const Surface& surface, double pixelsPerMm, const std::string& path,
                     std::string* reason);
bool writeSurfacePdf(const Surface& surface, double pixelsPerMm, const std::string& path,
                     std::string* reason);

} // namespace virlo
