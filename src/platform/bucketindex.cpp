/*
 * Turns bucket keys into bucket numbers through a hash table in each part. While a part is built,
 * findOrAdd numbers new keys in order of arrival and gives each a zero count in starts, which the
 * build then sums into offsets. From then on lookups go through find, which changes nothing.
 */
#include "platform/bucketindex.h"

namespace virlo {

void BucketIndex::clear() {
    parts_.clear();
}

size_t BucketIndex::size() const {
    size_t entries = 0;
    for (const Part& part : parts_)
        entries += part.entries.size();
    return entries;
}

size_t BucketIndex::Part::homeOf(std::uint64_t key) const {
    // Fibonacci hashing: the top bits of the product spread neighbouring keys apart.
    return shift >= 64 ? 0 : static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
}

std::uint32_t BucketIndex::Part::find(std::uint64_t key) const {
    // With no table the mask would wrap round and the probe read past the end.
    if (keys.empty())
        return kNone;
    const size_t mask = keys.size() - 1;
    for (size_t at = homeOf(key);; at = (at + 1) & mask) {
        // An empty place holds kNone, so one return serves both found and absent; half the places
        // stay empty, so the probe ends.
        if (buckets[at] == kNone || keys[at] == key)
            return buckets[at];
    }
}

std::uint32_t BucketIndex::Part::findOrAdd(std::uint64_t key) {
    // Growing comes before the probe, as it moves every key: with 1024 places, 512 keys double the
    // table.
    if ((starts.size() - 1) * 2 >= keys.size())
        growTable();
    const size_t mask = keys.size() - 1;
    size_t at = homeOf(key);
    while (buckets[at] != kNone && keys[at] != key)
        at = (at + 1) & mask;
    if (buckets[at] == kNone) {
        keys[at] = key;
        buckets[at] = static_cast<std::uint32_t>(starts.size() - 1);
        starts.push_back(0);
    }
    return buckets[at];
}

void BucketIndex::Part::growTable() {
    const std::vector<std::uint64_t> oldKeys = std::move(keys);
    const std::vector<std::uint32_t> oldBuckets = std::move(buckets);
    const size_t size = oldKeys.empty() ? 1024 : oldKeys.size() * 2;
    keys.assign(size, 0);
    buckets.assign(size, kNone);
    // 1024 places take ten halvings, so shift becomes 54 and homeOf keeps the top ten bits.
    shift = 64;
    for (size_t s = size; s > 1; s /= 2)
        --shift;
    const size_t mask = size - 1;
    for (size_t k = 0; k < oldKeys.size(); ++k) {
        if (oldBuckets[k] == kNone)
            continue;
        size_t at = homeOf(oldKeys[k]);
        while (buckets[at] != kNone)
            at = (at + 1) & mask;
        keys[at] = oldKeys[k];
        // Bucket numbers survive the move, so counts in starts and filings already noted stay
        // valid.
        buckets[at] = oldBuckets[k];
    }
}

} // namespace virlo
