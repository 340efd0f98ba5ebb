/*
 * Writes a BMP file piece by piece. open() sizes one row buffer and writes the header, writeRow()
 * refills that buffer for each row, and commit() completes the file only when the count of rows
 * still due is exactly zero. The header needs the final sizes before any row exists, so they are
 * computed from width and height alone.
 */
#include "export/bmpfile.h"

namespace virlo {
namespace {

// Lowest byte first, as BMP requires: 0x1234 is written as 34 12. Bits above the sixteenth are
// dropped.
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

constexpr std::uint32_t kHeaderBytes = 14 + 40;

} // namespace

// Rounds up to a multiple of four: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4 gives 16.
std::int64_t bmpRowBytes(std::int64_t width) {
    return (width * 3 + 3) / 4 * 4;
}

// Computed in 64 bits, while the header's size fields hold only 32.
std::int64_t bmpFileSize(std::int64_t width, std::int64_t height) {
    return kHeaderBytes + bmpRowBytes(width) * height;
}

std::string bmpHeader(std::int32_t width, std::int32_t height, std::int32_t pixelsPerMetre) {
    std::string h = "BM";
    put32(h, static_cast<std::uint32_t>(bmpFileSize(width, height)));
    put32(h, 0); // reserved
    put32(h, kHeaderBytes);
    put32(h, 40); // BITMAPINFOHEADER
    put32(h, static_cast<std::uint32_t>(width));
    put32(h, static_cast<std::uint32_t>(height)); // positive: rows from the bottom up
    put16(h, 1);                                  // planes
    put16(h, 24);                                 // bits per pixel
    put32(h, 0);                                  // no compression
    put32(h, static_cast<std::uint32_t>(bmpRowBytes(width) * height));
    put32(h, static_cast<std::uint32_t>(pixelsPerMetre));
    put32(h, static_cast<std::uint32_t>(pixelsPerMetre));
    put32(h, 0); // colours used
    put32(h, 0); // important colours
    return h;
}

bool BmpFileWriter::open(const std::string& path, std::int32_t width, std::int32_t height,
                         std::int32_t pixelsPerMetre, std::string* reason) {
    width_ = width;
    rowsLeft_ = height;
    // The zeros matter: writeRow() overwrites only the three bytes of each pixel, so the padding
    // at the row's end stays zero.
    row_.assign(static_cast<size_t>(bmpRowBytes(width)), '\0');
    return file_.open(path, reason) &&
           file_.write(bmpHeader(width, height, pixelsPerMetre), reason);
}

bool BmpFileWriter::writeRow(const std::uint32_t* pixels, std::string* reason) {
    --rowsLeft_;
    char* out = row_.data();
    for (std::int32_t x = 0; x < width_; ++x) {
        const std::uint32_t p = pixels[x];
        *out++ = static_cast<char>(p & 0xFF);
        *out++ = static_cast<char>((p >> 8) & 0xFF);
        *out++ = static_cast<char>((p >> 16) & 0xFF);
    }
    return file_.write(row_, reason);
}

bool BmpFileWriter::commit(std::string* reason) {
    // Surplus rows make the count negative and are refused as well.
    if (rowsLeft_ != 0) {
        if (reason)
            *reason = "Bildet ble ikke fullstendig.";
        return false;
    }
    return file_.commit(reason);
}

} // namespace virlo
