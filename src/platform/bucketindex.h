// The bulk of the picture's index: every operation filed once in the buckets it lies in, built
// in one go from a list of operations, in flat arrays (an open hash of the bucket keys, and the
// entries of each bucket side by side) instead of a growing list per bucket. The buckets are
// shared out among a few parts by the stripe of the board each lies in, and threads build the
// parts side by side.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/chunkedwork.h"

namespace virlo {

class BucketIndex {
public:
    // An operation's slot in the picture, and the slot's generation when it was filed.
    struct Entry {
        std::uint32_t slot, generation;
    };

    void clear();
    // Files the entries, replacing what was filed: each in the buckets that
    // bucketsOf(entry, file) names by calling file(key, stripe), the same ones in the same
    // order each time it is called. stripesOf(entry) gives the first and last stripe of those
    // buckets, or none for an entry filed in no bucket: those go to unbucketed. A bucket lists
    // its entries in the order given. Up to threads threads build the parts of a big index.
    template <class StripesOf, class BucketsOf>
    void build(const std::vector<Entry>& entries, StripesOf&& stripesOf, BucketsOf&& bucketsOf,
               std::vector<Entry>& unbucketed, unsigned threads);
    // Calls look(entry) for every entry filed in the bucket with the key, in the stripe given.
    template <class Look>
    void forEachIn(std::uint64_t key, std::int64_t stripe, Look&& look) const {
        if (parts_.empty())
            return;
        const Part& part = parts_[partOf(stripe)];
        const std::uint32_t bucket = part.find(key);
        if (bucket == kNone)
            return;
        for (std::uint32_t k = part.starts[bucket]; k < part.starts[bucket + 1]; ++k)
            look(part.entries[k]);
    }
    // Entries filed, one for each bucket an entry is in.
    size_t size() const;

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    // Below this many operations one part, built on the calling thread, is quicker.
    static constexpr size_t kFewestToShare = 16384;
    static constexpr unsigned kMostParts = 8;

    struct Part {
        std::uint32_t find(std::uint64_t key) const;
        std::uint32_t findOrAdd(std::uint64_t key);
        void growTable();
        size_t homeOf(std::uint64_t key) const;
        // Files the entries with a bucket in this part (number) among the parts there are
        // (mask + 1): those whose bit of partsOf is set.
        template <class BucketsOf>
        void build(const std::vector<Entry>& list, const std::vector<std::uint8_t>& partsOf,
                   BucketsOf&& bucketsOf, size_t number, size_t mask);

        // The hash of bucket keys to bucket numbers: open, with linear probing; a power of
        // two long, at most half full.
        std::vector<std::uint64_t> keys;
        std::vector<std::uint32_t> buckets; // kNone where the place is empty
        int shift = 64;
        // Bucket b's entries are entries[starts[b], starts[b + 1]).
        std::vector<std::uint32_t> starts{0};
        std::vector<Entry> entries;
    };
    // The part of a stripe: stripes far enough apart to hold different cells take turns.
    size_t partOf(std::int64_t stripe) const {
        return static_cast<size_t>(stripe) & (parts_.size() - 1);
    }
    std::vector<Part> parts_; // a power of two of them
};

template <class StripesOf, class BucketsOf>
void BucketIndex::build(const std::vector<Entry>& entries, StripesOf&& stripesOf,
                        BucketsOf&& bucketsOf, std::vector<Entry>& unbucketed, unsigned threads) {
    size_t parts = 1;
    while (entries.size() >= kFewestToShare && parts * 2 <= std::min(threads, kMostParts))
        parts *= 2;
    const size_t mask = parts - 1;
    parts_.assign(parts, Part{});
    // Which parts each entry has buckets in, one bit a part, found first: most operations lie
    // in one stripe, and each part then passes over the others' without reading them.
    std::vector<std::uint8_t> partsOf(entries.size());
    constexpr size_t kEntriesPerChunk = 65536;
    const size_t chunks = (entries.size() + kEntriesPerChunk - 1) / kEntriesPerChunk;
    auto findParts = [&](unsigned, size_t chunk) {
        const size_t end = std::min(entries.size(), (chunk + 1) * kEntriesPerChunk);
        for (size_t k = chunk * kEntriesPerChunk; k < end; ++k) {
            const auto stripes = stripesOf(entries[k]);
            if (stripes.empty())
                continue;
            if (static_cast<size_t>(stripes.last - stripes.first) >= mask) {
                partsOf[k] = static_cast<std::uint8_t>((1u << parts) - 1);
                continue;
            }
            for (auto stripe = stripes.first; stripe <= stripes.last; ++stripe)
                partsOf[k] |= static_cast<std::uint8_t>(1u << (static_cast<size_t>(stripe) & mask));
        }
    };
    auto buildPart = [&](unsigned, size_t part) {
        parts_[part].build(entries, partsOf, bucketsOf, part, mask);
    };
    ChunkedWork(chunks, static_cast<unsigned>(parts - 1), chunks, findParts).waitForAll();
    ChunkedWork(parts, static_cast<unsigned>(parts - 1), parts, buildPart).waitForAll();
    for (size_t k = 0; k < entries.size(); ++k)
        if (partsOf[k] == 0)
            unbucketed.push_back(entries[k]);
}

template <class BucketsOf>
void BucketIndex::Part::build(const std::vector<Entry>& list,
                              const std::vector<std::uint8_t>& partsOf, BucketsOf&& bucketsOf,
                              size_t number, size_t mask) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << number);
    // First each entry's buckets are numbered and counted, then the entries are put in place;
    // consecutive operations mostly share a bucket, so the last one found is kept.
    std::vector<std::uint32_t> bucketOfFiling;
    std::uint64_t lastKey = 0;
    std::uint32_t lastBucket = kNone;
    for (size_t k = 0; k < list.size(); ++k) {
        if (!(partsOf[k] & bit))
            continue;
        bucketsOf(list[k], [&](std::uint64_t key, std::int64_t stripe) {
            if ((static_cast<size_t>(stripe) & mask) != number)
                return;
            if (lastBucket == kNone || key != lastKey) {
                lastBucket = findOrAdd(key);
                lastKey = key;
            }
            bucketOfFiling.push_back(lastBucket);
            ++starts[lastBucket + 1];
        });
    }
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    entries.resize(bucketOfFiling.size());
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    size_t filing = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        if (!(partsOf[k] & bit))
            continue;
        bucketsOf(list[k], [&](std::uint64_t, std::int64_t stripe) {
            if ((static_cast<size_t>(stripe) & mask) == number)
                entries[next[bucketOfFiling[filing++]]++] = list[k];
        });
    }
}

} // namespace virlo
