// The grid the picture's index files its operations in. Most go in the square buckets of 64
// board units their bounds meet. A line too long for them (a link across the board) goes in the
// coarse buckets of 1,024 units it passes through, so a small area finds only the long lines
// that cross it. What is left (bounds over too many buckets, numbers that are no numbers) is
// looked at by every query.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/displaylist.h"

namespace virlo::bucketgrid {

constexpr float kBucketSize = 64;
constexpr float kCoarseBucketSize = 1024;
// Sixteen fine columns of buckets make a coarse one.
constexpr int kStripeShift = 4;
// An operation over more buckets than this is not filed in all of them.
constexpr std::int64_t kMostBucketsPerOp = 64;
// A line crossing more coarse buckets than this is looked at by every query.
constexpr std::int64_t kMostCoarseBucketsPerLine = 4096;
// A query over more buckets than this looks at every operation.
constexpr std::int64_t kMostBucketsPerQuery = 4096;

// Bucket coordinates, kept in a range where the key packs them without overlap; far-off
// operations (odd files) share the edge buckets, which only costs time.
inline std::int64_t bucketOf(double v, float size) {
    const double b = std::floor(v / size);
    return static_cast<std::int64_t>(std::clamp(b, -1e6, 1e6));
}

// Fine and coarse buckets have keys of their own: the top bit tells them apart.
inline std::uint64_t bucketKey(std::int64_t bx, std::int64_t by, bool coarse = false) {
    return (coarse ? std::uint64_t{1} << 63 : 0) |
           (static_cast<std::uint64_t>(bx + (1 << 30)) << 32) |
           static_cast<std::uint64_t>(by + (1 << 30));
}

struct BucketSpan {
    std::int64_t x0, y0, x1, y1;
    std::int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// NaN bounds (odd files) land in no bucket range: they are treated as too wide.
inline BucketSpan spanOf(const BoardRect& r, float size) {
    if (!(r.left <= r.right) || !(r.top <= r.bottom))
        return {0, 0, kMostBucketsPerQuery, kMostBucketsPerQuery};
    return {bucketOf(r.left, size), bucketOf(r.top, size), bucketOf(r.right, size),
            bucketOf(r.bottom, size)};
}

// Whether a line from (ax, ay) to (bx, by) too long for the fine buckets is filed in coarse
// ones: false for one that crosses too many, or has no numbers for ends.
inline bool coarseBucketsTake(double ax, double ay, double bx, double by) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    const float size = kCoarseBucketSize;
    return (std::abs(bucketOf(bx, size) - bucketOf(ax, size)) + 1) +
               (std::abs(bucketOf(by, size) - bucketOf(ay, size)) + 1) <=
           kMostCoarseBucketsPerLine;
}

// Calls file(key) for every coarse bucket the line from (ax, ay) to (bx, by) passes through,
// going along its longer axis: in each column (or row) of buckets, the buckets across it that
// the line covers there, widened a little against rounding. False, calling nothing, when the
// line crosses too many.
template <class File>
bool forEachCoarseBucketOnLine(double ax, double ay, double bx, double by, File&& file) {
    if (!coarseBucketsTake(ax, ay, bx, by))
        return false;
    const bool steep = std::fabs(by - ay) > std::fabs(bx - ax);
    if (steep) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const float size = kCoarseBucketSize;
    const std::int64_t c0 = bucketOf(ax, size), c1 = bucketOf(bx, size);
    const std::int64_t r0 = bucketOf(std::min(ay, by), size);
    const std::int64_t r1 = bucketOf(std::max(ay, by), size);
    const double slope = bx > ax ? (by - ay) / (bx - ax) : 0;
    for (std::int64_t c = c0; c <= c1; ++c) {
        const double from = std::max(ax, static_cast<double>(c) * size);
        const double to = std::min(bx, static_cast<double>(c + 1) * size);
        const double yFrom = ay + slope * (from - ax), yTo = ay + slope * (to - ax);
        const double slack = 1e-3 + 1e-9 * std::max(std::fabs(yFrom), std::fabs(yTo));
        const std::int64_t low = std::max(r0, bucketOf(std::min(yFrom, yTo) - slack, size));
        const std::int64_t high = std::min(r1, bucketOf(std::max(yFrom, yTo) + slack, size));
        for (std::int64_t r = low; r <= high; ++r)
            file(steep ? bucketKey(r, c, true) : bucketKey(c, r, true));
    }
    return true;
}

// Calls file(key) for every bucket op is filed in; false, calling nothing, for an operation
// every query looks at. Op is a DrawOp or what the picture keeps of one: its kind, bounds and
// points.
template <class Op, class File> bool forEachBucketOf(const Op& op, File&& file) {
    const BucketSpan span = spanOf(op.bounds, kBucketSize);
    if (span.count() <= kMostBucketsPerOp) {
        for (std::int64_t x = span.x0; x <= span.x1; ++x)
            for (std::int64_t y = span.y0; y <= span.y1; ++y)
                file(bucketKey(x, y));
        return true;
    }
    return op.kind == DrawKind::Line && forEachCoarseBucketOnLine(op.x1, op.y1, op.x2, op.y2, file);
}

// The columns of the board, each as wide as a coarse bucket, that the buckets op is filed in
// lie in, first and last; none for an operation every query looks at. The index shares its
// buckets out by these stripes.
struct Stripes {
    std::int64_t first = 0, last = -1;
    bool empty() const { return last < first; }
};
template <class Op> Stripes stripesOf(const Op& op) {
    const BucketSpan span = spanOf(op.bounds, kBucketSize);
    if (span.count() <= kMostBucketsPerOp)
        return {span.x0 >> kStripeShift, span.x1 >> kStripeShift};
    if (op.kind != DrawKind::Line || !coarseBucketsTake(op.x1, op.y1, op.x2, op.y2))
        return {};
    return {bucketOf(std::min(op.x1, op.x2), kCoarseBucketSize),
            bucketOf(std::max(op.x1, op.x2), kCoarseBucketSize)};
}

// The stripe of the bucket with the key.
inline std::int64_t stripeOfKey(std::uint64_t key) {
    const std::int64_t column =
        static_cast<std::int64_t>((key >> 32) & 0x7FFFFFFF) - (std::int64_t{1} << 30);
    return key >> 63 ? column : column >> kStripeShift;
}

// Calls look(key) for every bucket, fine and coarse, an area meets; false, calling nothing,
// when the area is too wide and every operation must be looked at instead.
template <class Look> bool forEachBucketMeeting(const BoardRect& area, Look&& look) {
    const BucketSpan fine = spanOf(area, kBucketSize);
    if (fine.count() > kMostBucketsPerQuery)
        return false;
    for (std::int64_t x = fine.x0; x <= fine.x1; ++x)
        for (std::int64_t y = fine.y0; y <= fine.y1; ++y)
            look(bucketKey(x, y));
    const BucketSpan coarse = spanOf(area, kCoarseBucketSize);
    for (std::int64_t x = coarse.x0; x <= coarse.x1; ++x)
        for (std::int64_t y = coarse.y0; y <= coarse.y1; ++y)
            look(bucketKey(x, y, true));
    return true;
}

} // namespace virlo::bucketgrid
