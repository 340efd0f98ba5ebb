// Windows BMP files of 24 bits per pixel: a 54-byte header, then the rows from the bottom up,
// each blue, green, red per pixel and padded to a multiple of four bytes. Written row by row,
// so no picture of the whole board need be held in memory.
#pragma once

#include <cstdint>
#include <string>

#include "core/replacingfile.h"

namespace virlo {

std::int64_t bmpRowBytes(std::int64_t width);
std::int64_t bmpFileSize(std::int64_t width, std::int64_t height);
std::string bmpHeader(std::int32_t width, std::int32_t height, std::int32_t pixelsPerMetre);

class BmpFileWriter {
public:
    // The caller checks the size with fitsBmpFile first.
    bool open(const std::string& path, std::int32_t width, std::int32_t height,
              std::int32_t pixelsPerMetre, std::string* reason);
    // The next row from the bottom: width pixels as 0xAARRGGBB words.
    bool writeRow(const std::uint32_t* pixels, std::string* reason);
    // False when rows are missing: a cut picture is never kept.
    bool commit(std::string* reason);

private:
    ReplacingFile file_;
    std::int32_t width_ = 0;
    std::int32_t rowsLeft_ = 0;
    std::string row_;
};

} // namespace virlo
