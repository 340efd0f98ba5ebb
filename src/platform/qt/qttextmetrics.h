// Text measurement with Qt fonts. Fonts are measured at one reference size and scaled, with
// hinting off, so widths grow exactly with the point size and painting matches the layout.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/textmetrics.h"

namespace virlo {

// Pixel size at which every font is measured and drawn before it is scaled.
inline constexpr int kReferencePixelSize = 100;

QFont referenceFont(const Font& font);
// Millimetres per reference pixel for a font of the given point size.
double millimetresPerReferencePixel(float points);

class QtTextMetrics : public TextMetrics {
public:
    double textWidthMm(const Font& font, std::string_view text) const override;
    double lineHeightMm(const Font& font) const override;
    // Fonts and font metrics of their own: Qt's are reentrant, not shared between threads.
    std::unique_ptr<TextMetrics> copyForThread() const override {
        return std::make_unique<QtTextMetrics>();
    }

private:
    // Widths at the reference size do not depend on the point size, so each text of a font is
    // shaped once, whatever the zoom: a redraw measures every line prefix of every cell.
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Measured {
        std::unique_ptr<QFontMetricsF> metrics;
        std::unordered_map<std::string, double, StringHash, std::equal_to<>> widths;
        // The line height at the reference size, asked once: Qt finds it under a lock that
        // every thread measuring shares, and a redraw asks it for every line it prints.
        double height = 0;
    };
    Measured& measuredFor(const Font& font) const;
    // The width of text at the reference size, in pixels: shaped whole and kept, or summed
    // from its words.
    double shapedWidth(Measured& m, std::string_view text) const;
    double widthFromWords(Measured& m, std::string_view text) const;
    mutable std::map<std::pair<std::string, bool>, Measured> cache_;
    mutable size_t cachedBytes_ = 0; // text bytes held by all the fonts' width caches
    // Texts come in runs of one font; the last one found is tried first.
    mutable decltype(cache_)::value_type* last_ = nullptr;
};

} // namespace virlo
