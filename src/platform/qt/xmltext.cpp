#include "platform/qt/xmltext.h"

#include <cstdint>

namespace virlo {
namespace {

// The length of the well-formed UTF-8 sequence at the start of text that XML may hold, or 0
// for a byte to leave out: a control character other than tab, line feed and carriage return,
// a stray or overlong byte, a surrogate, U+FFFE and U+FFFF, or anything past U+10FFFF.
size_t xmlCharacterLength(std::string_view text) {
    const auto byte = [&](size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(k) & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        code == 0xFFFE || code == 0xFFFF)
        return 0;
    return length;
}

} // namespace

void appendXmlText(std::string& out, std::string_view utf8) {
    size_t k = 0;
    while (k < utf8.size()) {
        // Plain text goes in runs, as most of a plan's text needs nothing done to it.
        size_t plain = k;
        while (plain < utf8.size()) {
            const auto c = static_cast<std::uint8_t>(utf8[plain]);
            if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"')
                break;
            ++plain;
        }
        out.append(utf8, k, plain - k);
        k = plain;
        if (k == utf8.size())
            break;
        switch (utf8[k]) {
        case '&':
            out += "&amp;";
            ++k;
            continue;
        case '<':
            out += "&lt;";
            ++k;
            continue;
        case '>':
            out += "&gt;";
            ++k;
            continue;
        case '"':
            out += "&quot;";
            ++k;
            continue;
        default:
            break;
        }
        const size_t length = xmlCharacterLength(utf8.substr(k));
        if (length == 0) {
            ++k;
            continue;
        }
        out.append(utf8, k, length);
        k += length;
    }
}

} // namespace virlo
