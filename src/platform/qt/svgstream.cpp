#include "platform/qt/svgstream.h"

#include <algorithm>
#include <cmath>

#include "platform/qt/xmltext.h"

namespace virlo {
namespace {

constexpr size_t kBufferBytes = size_t{4} << 20;

} // namespace

SvgStream::SvgStream(ReplacingFile& file) : file_(file) {
    // Room for the longest element past the point where the buffer counts as full.
    buffer_.reserve(kBufferBytes + (kBufferBytes >> 2));
}

SvgStream& SvgStream::number(double value) {
    // Far beyond any board in pixels, where hundredths no longer fit a 64-bit count.
    constexpr double kLargest = 1e15;
    if (!std::isfinite(value))
        value = 0;
    const double hundredths = std::round(std::clamp(value, -kLargest, kLargest) * 100);
    auto count = static_cast<std::int64_t>(hundredths);
    if (count == 0) {
        buffer_.push_back('0');
        return *this;
    }
    if (count < 0) {
        buffer_.push_back('-');
        count = -count;
    }
    const std::int64_t whole = count / 100;
    const int fraction = static_cast<int>(count % 100);
    char digits[24];
    char* end = digits + sizeof digits;
    char* start = end;
    if (whole > 0)
        for (std::int64_t rest = whole; rest > 0; rest /= 10)
            *--start = static_cast<char>('0' + rest % 10);
    buffer_.append(start, end);
    if (fraction != 0) {
        buffer_.push_back('.');
        buffer_.push_back(static_cast<char>('0' + fraction / 10));
        if (fraction % 10 != 0)
            buffer_.push_back(static_cast<char>('0' + fraction % 10));
    }
    return *this;
}

SvgStream& SvgStream::colour(std::int32_t bgr) {
    static constexpr char kHex[] = "0123456789abcdef";
    const unsigned channels[3] = {static_cast<unsigned>(bgr) & 0xFF,
                                  (static_cast<unsigned>(bgr) >> 8) & 0xFF,
                                  (static_cast<unsigned>(bgr) >> 16) & 0xFF};
    bool doubled = true;
    for (unsigned c : channels)
        doubled &= (c >> 4) == (c & 0xF);
    buffer_.push_back('#');
    for (unsigned c : channels) {
        buffer_.push_back(kHex[c >> 4]);
        if (!doubled)
            buffer_.push_back(kHex[c & 0xF]);
    }
    return *this;
}

SvgStream& SvgStream::escaped(std::string_view utf8) {
    appendXmlText(buffer_, utf8);
    return *this;
}

bool SvgStream::flushWhenFull(std::string* reason) {
    return buffer_.size() < kBufferBytes || flush(reason);
}

bool SvgStream::flush(std::string* reason) {
    const bool written = file_.write(buffer_, reason);
    buffer_.clear();
    return written;
}

} // namespace virlo
