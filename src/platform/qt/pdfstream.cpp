/*
 * Puts a PDF into a ReplacingFile and counts the bytes, so that the cross-reference table can say
 * where each object starts. Plain and compressed bytes alike go through write, which advances
 * offset_ only on success. The first failure sticks: later writes do nothing, and finish reports
 * it. Stream content gathers in pending_, passes through zlib into compressed_ and from there to
 * write. finish must come last, as its table holds only the objects begun before it.
 */
#include "platform/qt/pdfstream.h"

#include <cstdio>
#include <new>

namespace virlo {

PdfStream::PdfStream(ReplacingFile& file) : file_(file) {
    // The comment of bytes past ASCII tells a transfer that the file is binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfStream::~PdfStream() {
    // A stream begun but not ended, as after an exception, still owns zlib's memory.
    if (deflating_)
        deflateEnd(&zlib_);
}

void PdfStream::fail(std::string reason) {
    if (failed_)
        return;
    failed_ = true;
    failure_ = std::move(reason);
}

void PdfStream::write(std::string_view bytes) {
    if (failed_)
        return;
    std::string reason;
    if (!file_.write(bytes, &reason)) {
        fail(reason);
        return;
    }
    offset_ += bytes.size();
}

void PdfStream::beginObject(int number) {
    // Objects may begin in any order: starting with number 3 makes three slots and fills the last.
    if (offsets_.size() < static_cast<size_t>(number))
        offsets_.resize(static_cast<size_t>(number), 0);
    offsets_[static_cast<size_t>(number) - 1] = offset_;
    write(std::to_string(number) + " 0 obj\n");
}

void PdfStream::beginDeflated() {
    zlib_ = z_stream{};
    // zlib fails to start only for want of memory.
    if (deflateInit(&zlib_, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    deflating_ = true;
    deflatedBytes_ = 0;
    pending_.clear();
    // A quarter beyond the threshold leaves room for the addition that crosses it, without
    // reallocating.
    pending_.reserve(kPendingBytes + (kPendingBytes >> 2));
    compressed_.resize(size_t{256} << 10);
}

void PdfStream::deflatePending(int flush) {
    zlib_.next_in = reinterpret_cast<Bytef*>(pending_.data());
    zlib_.avail_in = static_cast<uInt>(pending_.size());
    int result = Z_OK;
    do {
        zlib_.next_out = reinterpret_cast<Bytef*>(compressed_.data());
        zlib_.avail_out = static_cast<uInt>(compressed_.size());
        result = deflate(&zlib_, flush);
        if (result == Z_STREAM_ERROR) {
            fail("PDF-dokumentet kunne ikke pakkes.");
            break;
        }
        const size_t produced = compressed_.size() - zlib_.avail_out;
        write(std::string_view(compressed_.data(), produced));
        // A full output buffer may mean zlib holds more, so it is called again; finding nothing
        // then gives Z_BUF_ERROR, which is harmless here.
        deflatedBytes_ += produced;
    } while (zlib_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    pending_.clear();
}

std::uint64_t PdfStream::endDeflated() {
    deflatePending(Z_FINISH);
    deflateEnd(&zlib_);
    deflating_ = false;
    // Swapping frees the buffers, where clear would keep their capacity.
    std::string().swap(pending_);
    std::string().swap(compressed_);
    return deflatedBytes_;
}

bool PdfStream::finish(int root, std::string* reason) {
    // Taken before the table is written, as write moves offset_.
    const std::uint64_t table = offset_;
    // Entry 0 is the free one, so five objects give a count of 6.
    std::string text = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (std::uint64_t offset : offsets_) {
        // Each entry is exactly 20 bytes, its line end two.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offset));
        text += entry;
    }
    text += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
            std::to_string(root) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    write(text);
    if (failed_ && reason)
        *reason = failure_;
    return !failed_;
}

} // namespace virlo
