#include "platform/bucketindex.h"

namespace virlo {

void BucketIndex::clear() {
    keys_.clear();
    buckets_.clear();
    shift_ = 64;
    starts_.assign(1, 0);
    entries_.clear();
    entries_.shrink_to_fit();
}

size_t BucketIndex::homeOf(std::uint64_t key) const {
    // Fibonacci hashing: the top bits of the product spread neighbouring keys apart.
    return shift_ >= 64 ? 0 : static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::uint32_t BucketIndex::find(std::uint64_t key) const {
    if (keys_.empty())
        return kNone;
    const size_t mask = keys_.size() - 1;
    for (size_t at = homeOf(key);; at = (at + 1) & mask) {
        if (buckets_[at] == kNone || keys_[at] == key)
            return buckets_[at];
    }
}

std::uint32_t BucketIndex::findOrAdd(std::uint64_t key) {
    if ((starts_.size() - 1) * 2 >= keys_.size())
        growTable();
    const size_t mask = keys_.size() - 1;
    size_t at = homeOf(key);
    while (buckets_[at] != kNone && keys_[at] != key)
        at = (at + 1) & mask;
    if (buckets_[at] == kNone) {
        keys_[at] = key;
        buckets_[at] = static_cast<std::uint32_t>(starts_.size() - 1);
        starts_.push_back(0);
    }
    return buckets_[at];
}

void BucketIndex::growTable() {
    const std::vector<std::uint64_t> keys = std::move(keys_);
    const std::vector<std::uint32_t> buckets = std::move(buckets_);
    const size_t size = keys.empty() ? 1024 : keys.size() * 2;
    keys_.assign(size, 0);
    buckets_.assign(size, kNone);
    shift_ = 64;
    for (size_t s = size; s > 1; s /= 2)
        --shift_;
    const size_t mask = size - 1;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (buckets[k] == kNone)
            continue;
        size_t at = homeOf(keys[k]);
        while (buckets_[at] != kNone)
            at = (at + 1) & mask;
        keys_[at] = keys[k];
        buckets_[at] = buckets[k];
    }
}

} // namespace virlo
