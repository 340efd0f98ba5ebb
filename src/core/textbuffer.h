// Memory for a whole text, such as a file read at once: unlike a string's, it is not cleared
// when it is made, so a big file is written only once, by whichever threads read it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

namespace virlo {

class TextBuffer {
public:
    TextBuffer() = default;
    // Room for size bytes, whose values are unset until written.
    explicit TextBuffer(size_t size)
        : bytes_(size > 0 ? std::make_unique_for_overwrite<char[]>(size) : nullptr), size_(size) {}

    char* data() { return bytes_.get(); }
    size_t size() const { return size_; }
    std::string_view view() const { return {bytes_.get(), size_}; }
    // Only the first size bytes count from now on.
    void shorten(size_t size) { size_ = std::min(size_, size); }
    void release() { *this = TextBuffer(); }

private:
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
};

} // namespace virlo
