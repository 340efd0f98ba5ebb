/*
 * Gathers SVG markup in one string and hands it to the file in large pieces. The appending calls
 * only grow the buffer, so a caller has to call flushWhenFull along the way and flush at the end,
 * or the last text stays in memory.
 */
#include "platform/qt/svgstream.h"

#include "platform/qt/shortnumber.h"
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
    appendShortNumber(buffer_, value);
    return *this;
}

SvgStream& SvgStream::colour(std::int32_t bgr) {
    static constexpr char kHex[] = "0123456789abcdef";
    const unsigned channels[3] = {static_cast<unsigned>(bgr) & 0xFF,
                                  (static_cast<unsigned>(bgr) >> 8) & 0xFF,
                                  (static_cast<unsigned>(bgr) >> 16) & 0xFF};
    // The short form needs two equal hex digits in all three channels: 0x0000FF gives #f00, while
    // 0x0000FE gives #fe0000.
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
    // Emptied after a failed write too, so that piece is not sent again.
    buffer_.clear();
    return written;
}

} // namespace virlo
