// Text metrics with exact numbers: each character is charWidth millimetres wide per point of
// font size, and a line is lineHeight millimetres high per point. With the board unit as long
// as zoomFactor millimetres and fonts of size × zoomFactor points, a character of a size-6
// font is then 6 × charWidth board units wide at every zoom.
#pragma once

#include "platform/textmetrics.h"

namespace virlo::test {

class FixedMetrics : public TextMetrics {
public:
    double charWidth = 1;
    double boldCharWidth = 1;
    double lineHeight = 1;

    double textWidthMm(const Font& font, std::string_view text) const override;
    double lineHeightMm(const Font& font) const override { return font.size * lineHeight; }
};

} // namespace virlo::test
