#include "platform/qt/pngstream.h"

#include <QRgb>
#include <algorithm>
#include <new>

namespace virlo {
namespace {

void put32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

const unsigned char* bytesOf(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

int bytesPerPixel(PngColour colour) {
    return colour == PngColour::Rgba ? 4 : 3;
}

// Rows are not filtered and are deflated as runs of repeated bytes: a board is wide areas of one
// colour, crossed by thin lines and text, whose runs this finds at the speed of the fastest
// level. Measured on generated plans, filtering each row Sub or Up, or deflating with the
// default strategy at any level, made the files larger or the writing slower, or both.
constexpr int kLevel = 1;
constexpr int kStrategy = Z_RLE;

// The zlib header: deflate with a 32 KB window, at the fastest level; as one number, the two
// bytes are a multiple of 31, which is how a reader checks them.
constexpr char kZlibHeader[] = {0x78, 0x01};

} // namespace

void appendPngChunk(std::string& out, std::string_view type,
                    std::initializer_list<std::string_view> parts) {
    size_t length = 0;
    for (std::string_view part : parts)
        length += part.size();
    put32(out, static_cast<std::uint32_t>(length));
    out += type;
    uLong crc = crc32_z(0, bytesOf(type), type.size());
    for (std::string_view part : parts) {
        // zlib takes no bytes at null for the start of a new checksum.
        if (part.empty())
            continue;
        out += part;
        crc = crc32_z(crc, bytesOf(part), part.size());
    }
    put32(out, static_cast<std::uint32_t>(crc));
}

std::string pngFileStart(const PngLayout& layout) {
    std::string out = "\x89PNG\r\n\x1A\n";
    std::string header;
    put32(header, layout.width);
    put32(header, layout.height);
    header.push_back(8); // bits per sample
    header.push_back(layout.colour == PngColour::Rgba ? 6 : 2);
    header.append(3, '\0'); // deflate, adaptive filters, not interlaced
    appendPngChunk(out, "IHDR", {header});
    std::string resolution;
    put32(resolution, layout.pixelsPerMetre);
    put32(resolution, layout.pixelsPerMetre);
    resolution.push_back(1); // the unit is the metre
    appendPngChunk(out, "pHYs", {resolution});
    return out;
}

std::string pngFileEnd() {
    std::string out;
    appendPngChunk(out, "IEND", {});
    return out;
}

PngBandEncoder::PngBandEncoder(const PngLayout& layout)
    : layout_(layout), row_(1 + static_cast<size_t>(layout.width) *
                                    static_cast<size_t>(bytesPerPixel(layout.colour)),
                            '\0') {
    // A raw run (negative window bits): no header or checksum of its own, the joiner writes
    // those once for the whole stream.
    if (deflateInit2(&stream_, kLevel, Z_DEFLATED, -15, 8, kStrategy) != Z_OK)
        throw std::bad_alloc();
}

PngBandEncoder::~PngBandEncoder() {
    deflateEnd(&stream_);
}

void PngBandEncoder::begin() {
    deflateReset(&stream_);
    band_ = PngBand{};
    deflatedBytes_ = 0;
}

void PngBandEncoder::addRow(const std::uint32_t* pixels) {
    auto* out = reinterpret_cast<unsigned char*>(row_.data());
    *out++ = 0; // filter None
    if (layout_.colour == PngColour::Rgb) {
        for (std::uint32_t x = 0; x < layout_.width; ++x) {
            const std::uint32_t p = pixels[x];
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            out += 3;
        }
    } else {
        for (std::uint32_t x = 0; x < layout_.width; ++x) {
            const QRgb p = qUnpremultiply(pixels[x]);
            out[0] = static_cast<unsigned char>(qRed(p));
            out[1] = static_cast<unsigned char>(qGreen(p));
            out[2] = static_cast<unsigned char>(qBlue(p));
            out[3] = static_cast<unsigned char>(qAlpha(p));
            out += 4;
        }
    }
    const auto* row = reinterpret_cast<const unsigned char*>(row_.data());
    band_.adler = static_cast<std::uint32_t>(adler32_z(band_.adler, row, row_.size()));
    band_.length += row_.size();
    deflateInto(row, row_.size(), Z_NO_FLUSH);
}

PngBand PngBandEncoder::finish(bool last) {
    // A sync flush ends the run on a byte boundary without ending the stream, so the next
    // band's run follows it; that one started afresh and refers to nothing in this one. Only the
    // last band ends the stream.
    deflateInto(nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH);
    band_.deflated.resize(deflatedBytes_);
    return std::move(band_);
}

void PngBandEncoder::deflateInto(const unsigned char* bytes, size_t size, int flush) {
    std::string& out = band_.deflated;
    stream_.next_in = const_cast<unsigned char*>(bytes);
    stream_.avail_in = static_cast<uInt>(size);
    for (;;) {
        if (out.size() - deflatedBytes_ < 64 * 1024)
            out.resize(std::max<size_t>(out.size() * 2, 256 * 1024));
        // The room left, as much as zlib takes at once.
        const size_t room = std::min<size_t>(out.size() - deflatedBytes_, 1u << 30);
        stream_.next_out = reinterpret_cast<unsigned char*>(out.data() + deflatedBytes_);
        stream_.avail_out = static_cast<uInt>(room);
        const int result = deflate(&stream_, flush);
        deflatedBytes_ += room - stream_.avail_out;
        if (result == Z_STREAM_ERROR)
            throw std::bad_alloc();
        const bool allTaken = stream_.avail_in == 0;
        const bool flushed = flush == Z_NO_FLUSH ||
                             (flush == Z_FINISH ? result == Z_STREAM_END : stream_.avail_out != 0);
        if (allTaken && flushed)
            return;
    }
}

std::string PngBandJoiner::chunkOf(const PngBand& band, bool first, bool last) {
    adler_ = static_cast<std::uint32_t>(
        adler32_combine64(adler_, band.adler, static_cast<z_off64_t>(band.length)));
    std::string checksum;
    if (last)
        put32(checksum, adler_);
    std::string chunk;
    chunk.reserve(band.deflated.size() + 32);
    const std::string_view header = first ? std::string_view(kZlibHeader, 2) : std::string_view();
    appendPngChunk(chunk, "IDAT", {header, band.deflated, checksum});
    return chunk;
}

} // namespace virlo
