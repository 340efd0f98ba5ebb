// The bytes of a PNG file: its chunks, and the image's rows filtered and deflated band by band,
// each band a deflate run of its own, so that bands compress on several threads and are then
// joined, in order, into the one zlib stream the file holds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <zlib.h>

namespace virlo {

// What each pixel holds: RGB for an opaque picture, RGBA for one that may be transparent.
enum class PngColour { Rgb, Rgba };

struct PngLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PngColour colour = PngColour::Rgb;
    std::uint32_t pixelsPerMetre = 3780;
};

// PNG's own limit on either side of the picture.
inline constexpr std::int64_t kPngMostPixelsPerSide = 0x7FFFFFFF;

// Appends a chunk of the given type holding the parts one after another.
void appendPngChunk(std::string& out, std::string_view type,
                    std::initializer_list<std::string_view> parts);
// The signature and the chunks before the image data: the header and the resolution.
std::string pngFileStart(const PngLayout& layout);
// The chunk that ends the file.
std::string pngFileEnd();

// One band's rows, filtered and deflated, and what joining it needs.
struct PngBand {
    std::string deflated;
    std::uint32_t adler = 1;  // of the filtered bytes, zlib's checksum
    std::uint64_t length = 0; // of the filtered bytes
};

// Filters and deflates the rows of one band. A band that is not the last ends on a byte
// boundary without ending the stream, so the next band's run may follow it; every band starts
// afresh and refers to nothing before it. Made once per thread and used for band after band.
class PngBandEncoder {
public:
    explicit PngBandEncoder(const PngLayout& layout);
    ~PngBandEncoder();
    PngBandEncoder(const PngBandEncoder&) = delete;
    PngBandEncoder& operator=(const PngBandEncoder&) = delete;

    // Rows are pixels as QImage holds them: 0xFFRRGGBB for RGB, premultiplied 0xAARRGGBB for
    // RGBA. Throws std::bad_alloc when zlib has no memory.
    void begin();
    void addRow(const std::uint32_t* pixels);
    PngBand finish(bool last);

private:
    void deflateInto(const unsigned char* bytes, size_t size, int flush);

    PngLayout layout_;
    z_stream stream_{};
    std::string row_; // its filter byte and its pixels' bytes
    PngBand band_;
    size_t deflatedBytes_ = 0; // of band_.deflated, which holds room beyond them
};

// Joins the bands into the file's image data, in order: the zlib header before the first, the
// checksum of them all after the last.
class PngBandJoiner {
public:
    // The IDAT chunk of the next band.
    std::string chunkOf(const PngBand& band, bool first, bool last);

private:
    std::uint32_t adler_ = 1;
};

} // namespace virlo
