// Text measurement behind the board: widths and line heights of a font, in millimetres, so
// that layout does not depend on the screen it is shown on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace virlo {

struct Font {
    std::string name = "Arial";
    bool bold = false;
    float size = 8.25f; // points; fractional sizes allowed
    bool operator==(const Font&) const = default;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double textWidthMm(const Font& font, std::string_view text) const = 0;
    // Height of one line of the font, also for the empty text.
    virtual double lineHeightMm(const Font& font) const = 0;
    // Metrics giving the same answers that another thread may use while these are in use, or
    // null when measuring must stay on this thread.
    virtual std::unique_ptr<TextMetrics> copyForThread() const { return nullptr; }
};

} // namespace virlo
