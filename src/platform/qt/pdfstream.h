// A PDF file on its way to the disk: numbered objects whose byte offsets it keeps for the
// cross-reference table, and stream contents deflated with zlib as they are written, so
// neither the page nor its compressed form is ever held whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

#include "core/replacingfile.h"

namespace virlo {

class PdfStream {
public:
    // Writes the header; the first failure is kept and reported by every call after it.
    explicit PdfStream(ReplacingFile& file);
    ~PdfStream();
    PdfStream(const PdfStream&) = delete;
    PdfStream& operator=(const PdfStream&) = delete;

    // Bytes as they are, at the end of the file.
    void write(std::string_view bytes);
    // "N 0 obj" at the end of the file, its offset noted for the cross-reference table.
    void beginObject(int number);
    void endObject() { write("\nendobj\n"); }

    // Between these, what goes into deflated() is compressed into the file; end gives the
    // compressed length. The stream's dictionary and "stream" keyword are the caller's.
    void beginDeflated();
    std::string& deflated() { return pending_; }
    // Compresses what deflated() holds once it is large; call it often.
    void deflateWhenFull() {
        if (pending_.size() >= kPendingBytes)
            deflatePending(Z_NO_FLUSH);
    }
    std::uint64_t endDeflated();

    // The cross-reference table of objects 1 to the highest begun and the trailer naming
    // root; then whether everything reached the file, with the reason when not.
    bool finish(int root, std::string* reason);
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

private:
    static constexpr size_t kPendingBytes = size_t{1} << 20;
    void deflatePending(int flush);
    void fail(std::string reason);

    ReplacingFile& file_;
    std::uint64_t offset_ = 0;           // bytes written so far
    std::vector<std::uint64_t> offsets_; // of object N at N - 1
    z_stream zlib_{};
    bool deflating_ = false;
    std::uint64_t deflatedBytes_ = 0;
    std::string pending_;
    std::string compressed_;
    bool failed_ = false;
    std::string failure_;
};

} // namespace virlo
