// A list that grows by fixed chunks instead of by doubling: its elements never move, and a big
// list never needs room for itself twice over while it grows.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace virlo {

template <class T, size_t kChunk = 4096> class ChunkedList {
    static_assert((kChunk & (kChunk - 1)) == 0, "a chunk holds a power of two elements");

public:
    ChunkedList() = default;
    ChunkedList(ChunkedList&& other) noexcept { *this = std::move(other); }
    ChunkedList& operator=(ChunkedList&& other) noexcept {
        chunks_ = std::move(other.chunks_);
        other.chunks_.clear();
        size_ = std::exchange(other.size_, 0);
        next_ = std::exchange(other.next_, nullptr);
        room_ = std::exchange(other.room_, 0);
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const T& operator[](size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    void push_back(T value) {
        if (room_ == 0) {
            chunks_.push_back(std::make_unique<T[]>(kChunk));
            next_ = chunks_.back().get();
            room_ = kChunk;
        }
        *next_++ = std::move(value);
        --room_;
        ++size_;
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
        next_ = nullptr;
        room_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
    // Where the next element goes, and how many more the last chunk takes.
    T* next_ = nullptr;
    size_t room_ = 0;
};

} // namespace virlo
