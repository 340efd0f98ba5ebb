// Text measurement with Qt fonts. Fonts are measured at one reference size and scaled, with
// hinting off, so widths grow exactly with the point size and painting matches the layout.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <map>
#include <memory>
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

private:
    const QFontMetricsF& metricsFor(const Font& font) const;
    mutable std::map<std::pair<std::string, bool>, std::unique_ptr<QFontMetricsF>> cache_;
};

} // namespace virlo
