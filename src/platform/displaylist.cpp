#include "platform/displaylist.h"

#include <algorithm>

#include "platform/bucketgrid.h"

namespace virlo {

BoardRect BoardRect::united(const BoardRect& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

void DisplayList::clear() {
    order_.clear();
    previousOrder_.clear();
    previousTaken_ = 0;
    pool_.clear();
    slots_.clear();
    freeSlots_.clear();
    // The buckets keep their memory: the next picture mostly fills the same ones again.
    for (auto& bucket : buckets_)
        bucket.second.clear();
    spanning_.clear();
    indexEntries_ = 0;
    staleEntries_ = 0;
    widestPen_ = 0;
    startPicture();
}

void DisplayList::startPicture() {
    ++clears_;
    ++changes_;
    layers_.clear();
    layerRuns_.clear();
    if (observer_)
        observer_->surfaceCleared();
}

void DisplayList::clearKeepingPrevious() {
    // What the picture before this one did not take back is gone for good.
    freeUnreplayed(previousOrder_.size());
    std::vector<std::uint32_t> kept = std::move(order_);
    order_.clear();
    // The new picture is mostly the old one again: grow it once, not by doubling. The slots'
    // positions now point past its end, or at other slots, until replayed.
    order_.reserve(kept.size());
    previousOrder_ = std::move(kept);
    previousTaken_ = 0;
    startPicture();
}

bool DisplayList::replay(size_t begin, size_t end) {
    if (begin < previousTaken_ || begin > end || end > previousOrder_.size())
        return false;
    freeUnreplayed(begin);
    for (size_t k = begin; k < end; ++k) {
        const std::uint32_t slot = previousOrder_[k];
        // What covers it this time is decided again at its layer's end. Its pen is within
        // widestPen_, which the last picture left.
        slots_[slot].covered = false;
        slots_[slot].position = static_cast<std::uint32_t>(order_.size());
        order_.push_back(slot);
    }
    previousTaken_ = end;
    ++changes_;
    return true;
}

void DisplayList::freeUnreplayed(size_t upTo) {
    for (size_t k = previousTaken_; k < upTo; ++k)
        freeSlot(previousOrder_[k]);
    previousTaken_ = std::max(previousTaken_, upTo);
    rebuildIndexIfStale();
}

bool DisplayList::inPicture(std::uint32_t slot) const {
    const std::uint32_t position = slots_[slot].position;
    return position < order_.size() && order_[position] == slot;
}

void DisplayList::freeSlot(std::uint32_t slot) {
    SlotState& state = slots_[slot];
    state.free = true;
    state.position = kNotInPicture;
    ++state.generation;
    DrawOp& op = pool_[slot];
    staleEntries_ += indexEntriesOf(op);
    // Its text's memory goes now, not when the slot is used again.
    op.text = std::string();
    freeSlots_.push_back(slot);
}

void DisplayList::drawAgain(size_t begin, size_t end) {
    for (size_t k = begin; k < end && k < order_.size(); ++k) {
        append(opAt(k));
    }
}

void DisplayList::placeRecorded(std::vector<DrawOp>& ops, size_t begin, size_t end) {
    for (size_t k = begin; k < end && k < ops.size(); ++k)
        append(std::move(ops[k]));
}

void DisplayList::append(DrawOp op) {
    if (recording_) {
        recording_->push_back(std::move(op));
        return;
    }
    widestPen_ = std::max(widestPen_, op.pen.width);
    const BoardRect bounds = op.bounds;
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(pool_.size());
        pool_.push_back(std::move(op));
        slots_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        pool_[slot] = std::move(op);
        slots_[slot].free = false;
    }
    slots_[slot].position = static_cast<std::uint32_t>(order_.size());
    slots_[slot].covered = false;
    order_.push_back(slot);
    ++changes_;
    addToIndex(slot);
    if (observer_)
        observer_->surfaceDrawn(bounds);
}

const std::vector<DrawOp>& DisplayList::ops() const {
    if (listCopyAt_ != changes_) {
        listCopy_.clear();
        listCopy_.reserve(order_.size());
        for (std::uint32_t slot : order_) {
            listCopy_.push_back(pool_[slot]);
            listCopy_.back().covered = slots_[slot].covered;
        }
        listCopyAt_ = changes_;
    }
    return listCopy_;
}

namespace {

bool meets(const BoardRect& b, const BoardRect& area, float margin) {
    return !(b.right + margin < area.left || b.left - margin > area.right ||
             b.bottom + margin < area.top || b.top - margin > area.bottom);
}

} // namespace

void DisplayList::addToIndex(std::uint32_t slot) {
    const IndexEntry entry{slot, slots_[slot].generation};
    const bool filed = bucketgrid::forEachBucketOf(pool_[slot], [&](std::uint64_t key) {
        // A cell's operations mostly fall in the bucket of the one before; the map's elements
        // stay where they are as it grows, so the last one found can be kept.
        if (!lastBucket_ || key != lastBucketKey_) {
            lastBucket_ = &buckets_[key];
            lastBucketKey_ = key;
        }
        lastBucket_->push_back(entry);
        ++indexEntries_;
    });
    if (!filed) {
        spanning_.push_back(entry);
        ++indexEntries_;
    }
}

size_t DisplayList::indexEntriesOf(const DrawOp& op) {
    size_t entries = 0;
    const bool filed = bucketgrid::forEachBucketOf(op, [&](std::uint64_t) { ++entries; });
    return filed ? entries : 1;
}

void DisplayList::rebuildIndexIfStale() {
    // Filing everything again costs what filing the picture once did: worth it only once the
    // entries to skip outnumber the ones that count.
    if (staleEntries_ < 4096 || staleEntries_ * 2 < indexEntries_)
        return;
    for (auto& bucket : buckets_)
        bucket.second.clear();
    spanning_.clear();
    indexEntries_ = 0;
    staleEntries_ = 0;
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot)
        if (!slots_[slot].free)
            addToIndex(slot);
}

void DisplayList::opsMeeting(const BoardRect& area, float margin,
                             std::vector<std::uint32_t>& out) const {
    out.clear();
    const BoardRect wide{area.left - margin, area.top - margin, area.right + margin,
                         area.bottom + margin};
    auto consider = [&](const IndexEntry& entry) {
        const SlotState& state = slots_[entry.slot];
        if (state.generation != entry.generation || !inPicture(entry.slot))
            return;
        if (!state.covered && meets(pool_[entry.slot].bounds, area, margin))
            out.push_back(state.position);
    };
    const bool looked = bucketgrid::forEachBucketMeeting(wide, [&](std::uint64_t key) {
        auto it = buckets_.find(key);
        if (it != buckets_.end())
            for (const IndexEntry& entry : it->second)
                consider(entry);
    });
    if (!looked) {
        for (std::uint32_t k = 0; k < order_.size(); ++k) {
            if (!coveredAt(k) && meets(opAt(k).bounds, area, margin))
                out.push_back(k);
        }
        return;
    }
    for (const IndexEntry& entry : spanning_)
        consider(entry);
    // An operation over several buckets was found in each of them.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void DisplayList::beginLayer(std::uint64_t key) {
    inLayer_ = true;
    layerKey_ = key;
    layerBegin_ = order_.size();
}

void DisplayList::endLayer(std::optional<bool> hidesLast) {
    lastLayerCovered_ = false;
    if (!inLayer_)
        return;
    inLayer_ = false;
    const Layer fresh{layerBegin_, order_.size()};
    if (fresh.begin == fresh.end)
        return;
    layerRuns_.push_back({static_cast<std::uint32_t>(fresh.begin),
                          static_cast<std::uint32_t>(fresh.end), layerKey_});
    // Keys are small numbers (a cell's index); one beyond any plausible board is not tracked.
    if (layerKey_ >= kMostLayers)
        return;
    const auto key = static_cast<size_t>(layerKey_);
    if (key >= layers_.size())
        layers_.resize(key + 1);
    Layer& last = layers_[key];
    const bool covers =
        last.begin != last.end && coveringLayers_ && (hidesLast ? *hidesLast : hides(fresh, last));
    if (covers) {
        for (size_t k = last.begin; k < last.end; ++k)
            slots_[order_[k]].covered = true;
        ++changes_;
    }
    last = fresh;
    lastLayerCovered_ = covers;
}

// An opaque box drawn later hides an earlier box with the same corners and pen, and any text
// lying wholly inside it (one board unit inside the outline, more than glyphs ever overhang).
bool DisplayList::hides(const Layer& fresh, const Layer& old) const {
    const DrawOp& box = opAt(fresh.begin);
    if (box.kind != DrawKind::Rectangle || box.fill.pattern != 0)
        return false;
    const BoardRect& b = box.bounds;
    for (size_t k = old.begin; k < old.end; ++k) {
        const DrawOp& op = opAt(k);
        if (op.kind == DrawKind::Rectangle) {
            if (op.x1 != box.x1 || op.y1 != box.y1 || op.x2 != box.x2 || op.y2 != box.y2 ||
                op.pen.width != box.pen.width || op.pen.style != box.pen.style)
                return false;
        } else if (op.kind == DrawKind::Text) {
            if (!(op.bounds.left > b.left && op.bounds.right < b.right && op.bounds.top > b.top &&
                  op.bounds.bottom < b.bottom))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace virlo
