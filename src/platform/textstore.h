// The texts of a picture's operations, side by side in blocks that never move: a big picture's
// texts never need room for themselves twice over while they grow, as one string would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace virlo {

class TextStore {
public:
    // Keeps a copy of text and gives where it begins: a text never straddles two blocks, so it
    // reads back in one piece. One longer than a block gets a block of its own.
    std::uint32_t add(std::string_view text) {
        if (text.size() > kBlock - used_ % kBlock && used_ % kBlock != 0)
            used_ += kBlock - used_ % kBlock;
        const size_t block = used_ / kBlock;
        if (block >= blocks_.size() || !blocks_[block] || text.size() > kBlock)
            makeBlock(block, text.size());
        std::memcpy(blocks_[block].get() + used_ % kBlock, text.data(), text.size());
        const auto begin = static_cast<std::uint32_t>(used_);
        // A long text takes up whole blocks, so the next one starts after them.
        used_ += text.size() > kBlock ? (text.size() + kBlock - 1) / kBlock * kBlock : text.size();
        return begin;
    }
    std::string_view at(std::uint32_t begin, std::uint32_t length) const {
        if (length == 0)
            return {};
        return {blocks_[begin / kBlock].get() + begin % kBlock, length};
    }
    // The bytes taken up, with those left at the ends of blocks.
    size_t size() const { return used_; }
    // Empties the store, keeping its blocks of the usual size: the next picture mostly holds
    // the same texts again.
    void clear() {
        for (size_t k = 0; k < blocks_.size(); ++k)
            if (sizes_[k] != kBlock) {
                blocks_[k].reset();
                sizes_[k] = 0;
            }
        used_ = 0;
    }

private:
    static constexpr size_t kBlock = size_t{1} << 20;
    void makeBlock(size_t block, size_t length) {
        if (block >= blocks_.size()) {
            blocks_.resize(block + 1);
            sizes_.resize(block + 1);
        }
        const size_t size = std::max(length, kBlock);
        if (sizes_[block] == size)
            return;
        blocks_[block] = std::make_unique_for_overwrite<char[]>(size);
        sizes_[block] = size;
    }
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<size_t> sizes_;
    size_t used_ = 0;
};

} // namespace virlo
