#include "platform/qt/qttextmetrics.h"

#include <QString>
#include <algorithm>

#include "core/cp1252.h"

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
    if (it == cache_.end()) {
        auto metrics = std::make_unique<QFontMetricsF>(referenceFont(font));
        const double height = metrics->height();
        it = cache_.emplace(key, Measured{std::move(metrics), {}, height}).first;
    }
    last_ = &*it;
    return it->second;
}

double QtTextMetrics::shapedWidth(Measured& m, std::string_view text) const {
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
    return it->second;
}

namespace {

bool isWordBreak(char c) {
    return c == ' ' || c == '.' || c == ',';
}

// Whether text is made of the characters a plan file can hold, without control characters:
// scripts whose shaping never reaches across a space, a full stop or a comma, drawn from one
// font (tabs, and the scripts a font takes from a fallback, are laid out as a whole).
bool shapedWordByWord(std::string_view text) {
    bool ascii = true;
    for (size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c < 0x20 || c == 0x7f)
            return false;
        // U+0080 to U+009F, the C1 controls.
        if (c == 0xc2 && k + 1 < text.size() && static_cast<unsigned char>(text[k + 1]) < 0xa0)
            return false;
        ascii = ascii && c < 0x80;
    }
    return ascii || fitsCp1252(text);
}

} // namespace

double QtTextMetrics::widthFromWords(Measured& m, std::string_view text) const {
    // Kerning acts between neighbouring characters, so a word adds to a line its width after
    // the break character before it less that character's own. Advances are whole 64ths of a
    // pixel, so the sum is the width of the whole line to the last bit, and each word is
    // shaped once, whatever lines it comes in.
    double width = 0;
    size_t start = 0;
    for (size_t k = 0; k <= text.size(); ++k) {
        if (k < text.size() && !isWordBreak(text[k]))
            continue;
        const size_t end = k < text.size() ? k + 1 : k;
        if (start == 0)
            width = shapedWidth(m, text.substr(0, end));
        else if (end > start)
            width += shapedWidth(m, text.substr(start - 1, end - start + 1)) -
                     shapedWidth(m, text.substr(start - 1, 1));
        start = end;
    }
    return width;
}

double QtTextMetrics::textWidthMm(const Font& font, std::string_view text) const {
    Measured& m = measuredFor(font);
    // A line of several words is summed from its words, which recur, instead of being shaped
    // (and kept) whole: a big plan's lines are nearly all different.
    const auto firstBreak = std::find_if(text.begin(), text.end(), isWordBreak);
    const bool severalWords =
        firstBreak != text.end() && firstBreak + 1 != text.end() && shapedWordByWord(text);
    const double width = severalWords ? widthFromWords(m, text) : shapedWidth(m, text);
    return width * millimetresPerReferencePixel(font.size);
}

double QtTextMetrics::lineHeightMm(const Font& font) const {
    return measuredFor(font).height * millimetresPerReferencePixel(font.size);
}

} // namespace virlo
