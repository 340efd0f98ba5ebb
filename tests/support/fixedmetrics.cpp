#include "support/fixedmetrics.h"

namespace virlo::test {

double FixedMetrics::textWidthMm(const Font& font, std::string_view text) const {
    double characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) // count code points, not UTF-8 bytes
            characters += 1;
    return characters * font.size * (font.bold ? boldCharWidth : charWidth);
}

} // namespace virlo::test
