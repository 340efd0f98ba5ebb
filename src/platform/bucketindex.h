// The bulk of the picture's index: every operation filed once in the buckets it lies in, built
// in one go from a list of operations, in flat arrays (an open hash of the bucket keys, and the
// entries of each bucket side by side) instead of a growing list per bucket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace virlo {

class BucketIndex {
public:
    // An operation's slot in the picture, and the slot's generation when it was filed.
    struct Entry {
        std::uint32_t slot, generation;
    };

    void clear();
    // Files the entries, replacing what was filed: each in the buckets that
    // bucketsOf(entry, file) names by calling file(key). A bucket lists its entries in the
    // order given. Those for which bucketsOf returns false, naming none, go to unbucketed.
    template <class BucketsOf>
    void build(const std::vector<Entry>& entries, BucketsOf&& bucketsOf,
               std::vector<Entry>& unbucketed);
    // Calls look(entry) for every entry filed in the bucket with the key.
    template <class Look> void forEachIn(std::uint64_t key, Look&& look) const {
        const std::uint32_t bucket = find(key);
        if (bucket == kNone)
            return;
        for (std::uint32_t k = starts_[bucket]; k < starts_[bucket + 1]; ++k)
            look(entries_[k]);
    }
    // Entries filed, one for each bucket an entry is in.
    size_t size() const { return entries_.size(); }

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    std::uint32_t find(std::uint64_t key) const;
    std::uint32_t findOrAdd(std::uint64_t key);
    void growTable();
    size_t homeOf(std::uint64_t key) const;

    // The hash of bucket keys to bucket numbers: open, with linear probing; a power of two
    // long, at most half full.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> buckets_; // kNone where the place is empty
    int shift_ = 64;
    // Bucket b's entries are entries_[starts_[b], starts_[b + 1]).
    std::vector<std::uint32_t> starts_;
    std::vector<Entry> entries_;
};

template <class BucketsOf>
void BucketIndex::build(const std::vector<Entry>& entries, BucketsOf&& bucketsOf,
                        std::vector<Entry>& unbucketed) {
    clear();
    // First each entry's buckets are numbered and counted, then the entries are put in place;
    // consecutive operations mostly share a bucket, so the last one found is kept.
    std::vector<std::uint32_t> bucketOfFiling;
    bucketOfFiling.reserve(entries.size() + entries.size() / 2);
    std::uint64_t lastKey = 0;
    std::uint32_t lastBucket = kNone;
    for (const Entry& entry : entries) {
        const bool filed = bucketsOf(entry, [&](std::uint64_t key) {
            if (lastBucket == kNone || key != lastKey) {
                lastBucket = findOrAdd(key);
                lastKey = key;
            }
            bucketOfFiling.push_back(lastBucket);
            ++starts_[lastBucket + 1];
        });
        if (!filed)
            unbucketed.push_back(entry);
    }
    for (size_t b = 1; b < starts_.size(); ++b)
        starts_[b] += starts_[b - 1];
    entries_.resize(bucketOfFiling.size());
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    size_t filing = 0;
    for (const Entry& entry : entries)
        bucketsOf(entry,
                  [&](std::uint64_t) { entries_[next[bucketOfFiling[filing++]]++] = entry; });
}

} // namespace virlo
