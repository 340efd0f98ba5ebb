#include "core/cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace virlo {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int byteOf(char32_t cp) {
    static const std::unordered_map<char32_t, unsigned char> reverse = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int b = 0x80; b <= 0x9F; ++b)
            m[kHighControls[b - 0x80]] = static_cast<unsigned char>(b);
        return m;
    }();
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    auto it = reverse.find(cp);
    return it == reverse.end() ? -1 : it->second;
}

size_t utf8Length(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

// The code point (below U+10000) as UTF-8 at out; the end of what was written.
char* writeUtf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Next code point of utf8 at i, advancing i; -1 for a malformed sequence (one byte skipped).
long nextCodePoint(std::string_view s, size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return -1;
    }
    long cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + static_cast<size_t>(k) >= s.size()) {
            ++i;
            return -1;
        }
        auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // An overlong form would read as a character the text does not hold; it is malformed.
    constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra]) {
        ++i;
        return -1;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Plain ASCII, nearly all of a project file, is the same in both and taken in runs: where the
// run from i ends.
size_t asciiRunEnd(std::string_view text, size_t i) {
    // Eight bytes at a time while none has its high bit set.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & kHighBits)
            break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// The run from i appended to out; where it ends.
size_t copyAsciiRun(std::string_view text, size_t i, std::string& out) {
    const size_t end = asciiRunEnd(text, i);
    out.append(text, i, end - i);
    return end;
}

} // namespace

std::string decodeCp1252(std::string_view bytes) {
    std::string out(decodedCp1252Size(bytes), '\0');
    decodeCp1252Into(bytes, out.data());
    return out;
}

size_t decodedCp1252Size(std::string_view bytes) {
    size_t size = bytes.size();
    for (size_t i = asciiRunEnd(bytes, 0); i < bytes.size(); i = asciiRunEnd(bytes, i + 1))
        size += utf8Length(codePointOf(static_cast<unsigned char>(bytes[i]))) - 1;
    return size;
}

void decodeCp1252Into(std::string_view bytes, char* out) {
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t run = asciiRunEnd(bytes, i);
        std::memcpy(out, bytes.data() + i, run - i);
        out += run - i;
        i = run;
        if (i < bytes.size())
            out = writeUtf8(out, codePointOf(static_cast<unsigned char>(bytes[i++])));
    }
}

std::string encodeCp1252(std::string_view utf8, bool* lossy) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        i = copyAsciiRun(utf8, i, out);
        if (i == utf8.size())
            break;
        long cp = nextCodePoint(utf8, i);
        int byte = cp < 0 ? -1 : byteOf(static_cast<char32_t>(cp));
        if (byte < 0) {
            out += '?';
            if (lossy)
                *lossy = true;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

bool fitsCp1252(std::string_view utf8) {
    bool lossy = false;
    encodeCp1252(utf8, &lossy);
    return !lossy;
}

} // namespace virlo
