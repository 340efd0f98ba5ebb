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

namespace {
// Enough for every line of a very large board; beyond either bound the widths are measured
// afresh. The bytes bound keeps a few long texts from holding memory out of all proportion.
constexpr size_t kMaxCachedWidths = 1 << 20;
constexpr size_t kMaxCachedBytes = size_t{64} << 20;
} // namespace

QtTextMetrics::Measured& QtTextMetrics::measuredFor(const Font& font) const {
    if (last_ && last_->first.second == font.bold && last_->first.first == font.name)
        return last_->second;
    auto key = std::make_pair(font.name, font.bold);
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, Measured{std::make_unique<QFontMetricsF>(referenceFont(font)), {}})
                 .first;
    last_ = &*it;
    return it->second;
}

double QtTextMetrics::textWidthMm(const Font& font, std::string_view text) const {
    Measured& m = measuredFor(font);
    auto it = m.widths.find(text);
    if (it == m.widths.end()) {
        if (m.widths.size() >= kMaxCachedWidths || cachedBytes_ + text.size() > kMaxCachedBytes) {
            for (auto& entry : cache_)
                entry.second.widths.clear();
            cachedBytes_ = 0;
        }
        QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        it = m.widths.emplace(std::string(text), m.metrics->horizontalAdvance(s)).first;
        cachedBytes_ += text.size();
    }
    return it->second * millimetresPerReferencePixel(font.size);
}

double QtTextMetrics::lineHeightMm(const Font& font) const {
    return measuredFor(font).metrics->height() * millimetresPerReferencePixel(font.size);
}

} // namespace virlo
