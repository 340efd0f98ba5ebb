// The text of an SVG document on its way to the file: gathered in a buffer of a few megabytes
// that goes to the file whenever it fills, with numbers written short (at most two decimals)
// and colours as #rgb or #rrggbb.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/replacingfile.h"

namespace virlo {

class SvgStream {
public:
    explicit SvgStream(ReplacingFile& file);

    SvgStream& operator<<(std::string_view text) {
        buffer_.append(text);
        return *this;
    }
    SvgStream& operator<<(char c) {
        buffer_.push_back(c);
        return *this;
    }
    // Rounded to hundredths, without trailing zeros or a leading zero before the point.
    SvgStream& number(double value);
    // A board colour, red in the lowest byte; the byte above blue is not a colour's.
    SvgStream& colour(std::int32_t bgr);
    // Text as XML character data or attribute value.
    SvgStream& escaped(std::string_view utf8);

    // Sends the buffer to the file once it is full; false with the reason when that fails.
    bool flushWhenFull(std::string* reason);
    // Sends what is left; the file is then the caller's to commit.
    bool flush(std::string* reason);

private:
    ReplacingFile& file_;
    std::string buffer_;
};

} // namespace virlo
