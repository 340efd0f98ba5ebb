#include "platform/qt/qttextmetrics.h"

#include <QString>

namespace virlo {

QFont referenceFont(const Font& font) {
    QFont f(QString::fromStdString(font.name));
    f.setPixelSize(kReferencePixelSize);
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

double millimetresPerReferencePixel(float points) {
    return points * 25.4 / 72.0 / kReferencePixelSize;
}

const QFontMetricsF& QtTextMetrics::metricsFor(const Font& font) const {
    auto key = std::make_pair(font.name, font.bold);
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, std::make_unique<QFontMetricsF>(referenceFont(font))).first;
    return *it->second;
}

double QtTextMetrics::textWidthMm(const Font& font, std::string_view text) const {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return metricsFor(font).horizontalAdvance(s) * millimetresPerReferencePixel(font.size);
}

double QtTextMetrics::lineHeightMm(const Font& font) const {
    return metricsFor(font).height() * millimetresPerReferencePixel(font.size);
}

} // namespace virlo
