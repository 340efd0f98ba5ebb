#include "platform/surface.h"

#include <algorithm>
#include <cmath>

#include "platform/bucketgrid.h"

namespace virlo {

BoardRect BoardRect::united(const BoardRect& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

void Surface::setLeft(float v) {
    left_ = v;
    geometryChanged();
}

void Surface::setTop(float v) {
    top_ = v;
    geometryChanged();
}

void Surface::setWidth(float v) {
    width_ = v;
    geometryChanged();
}

void Surface::setHeight(float v) {
    height_ = v;
    geometryChanged();
}

void Surface::move(float left, float top) {
    left_ = left;
    top_ = top;
    geometryChanged();
}

void Surface::setScale(float extentWidth, float extentHeight) {
    (void)extentHeight; // the board unit is square; its length follows from the width
    if (extentWidth > 0 && width_ > 0)
        unitLength_ = width_ / extentWidth;
    geometryChanged();
}

void Surface::clear() {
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

void Surface::startPicture() {
    ++clears_;
    ++changes_;
    layers_.clear();
    currentX_ = 0;
    currentY_ = 0;
    if (observer_)
        observer_->surfaceCleared();
}

void Surface::clearKeepingPrevious() {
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

bool Surface::replay(size_t begin, size_t end) {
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

void Surface::freeUnreplayed(size_t upTo) {
    for (size_t k = previousTaken_; k < upTo; ++k)
        freeSlot(previousOrder_[k]);
    previousTaken_ = std::max(previousTaken_, upTo);
    rebuildIndexIfStale();
}

bool Surface::inPicture(std::uint32_t slot) const {
    const std::uint32_t position = slots_[slot].position;
    return position < order_.size() && order_[position] == slot;
}

void Surface::freeSlot(std::uint32_t slot) {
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

namespace {
DrawOp twoPointOp(DrawKind kind, float x1, float y1, float x2, float y2) {
    DrawOp op;
    op.kind = kind;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.bounds = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return op;
}
} // namespace

void Surface::line(float x1, float y1, float x2, float y2) {
    append(twoPointOp(DrawKind::Line, x1, y1, x2, y2));
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::rectangle(float x1, float y1, float x2, float y2) {
    DrawOp op = twoPointOp(DrawKind::Rectangle, x1, y1, x2, y2);
    op.fill = fill_;
    append(std::move(op));
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::circle(float cx, float cy, float radius) {
    DrawOp op;
    op.kind = DrawKind::Circle;
    op.x1 = cx;
    op.y1 = cy;
    op.x2 = radius;
    op.fill = fill_;
    op.bounds = {cx - radius, cy - radius, cx + radius, cy + radius};
    append(std::move(op));
    currentX_ = cx;
    currentY_ = cy;
}

float Surface::textWidth(std::string_view text) const {
    return static_cast<float>(preciseTextWidth(text));
}

double Surface::preciseTextWidth(std::string_view text) const {
    return metrics_->textWidthMm(font_, text) / unitLength_;
}

Surface Surface::measuringCopy(const TextMetrics& metrics) const {
    Surface copy(metrics);
    copy.unitLength_ = unitLength_;
    copy.font_ = font_;
    return copy;
}

float Surface::lineHeight() const {
    return static_cast<float>(metrics_->lineHeightMm(font_) / unitLength_);
}

void Surface::setCurrentPosition(float x, float y) {
    currentX_ = x;
    currentY_ = y;
}

void Surface::print(std::string_view text) {
    print(text, textWidth(text));
}

void Surface::print(std::string_view text, float w) {
    if (!text.empty()) {
        DrawOp op;
        op.kind = DrawKind::Text;
        op.x1 = currentX_;
        op.y1 = currentY_;
        op.font = font_;
        op.text = std::string(text);
        op.bounds = {currentX_, currentY_, currentX_ + w, currentY_ + lineHeight()};
        append(std::move(op));
    }
    currentX_ += w;
}

void Surface::append(DrawOp op) {
    op.pen = pen_;
    appendAsDrawn(std::move(op));
}

void Surface::drawAgain(size_t begin, size_t end) {
    for (size_t k = begin; k < end && k < order_.size(); ++k) {
        appendAsDrawn(opAt(k));
    }
}

void Surface::placeRecorded(std::vector<DrawOp>& ops, size_t begin, size_t end) {
    for (size_t k = begin; k < end && k < ops.size(); ++k)
        appendAsDrawn(std::move(ops[k]));
}

void Surface::appendAsDrawn(DrawOp op) {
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

const std::vector<DrawOp>& Surface::displayList() const {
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

void Surface::addToIndex(std::uint32_t slot) {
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

size_t Surface::indexEntriesOf(const DrawOp& op) {
    size_t entries = 0;
    const bool filed = bucketgrid::forEachBucketOf(op, [&](std::uint64_t) { ++entries; });
    return filed ? entries : 1;
}

void Surface::rebuildIndexIfStale() {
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

void Surface::opsMeeting(const BoardRect& area, float margin,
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

void Surface::beginLayer(std::uint64_t key) {
    inLayer_ = true;
    layerKey_ = key;
    layerBegin_ = order_.size();
}

void Surface::endLayer(std::optional<bool> hidesLast) {
    lastLayerCovered_ = false;
    if (!inLayer_)
        return;
    inLayer_ = false;
    const Layer fresh{layerBegin_, order_.size()};
    if (fresh.begin == fresh.end)
        return;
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
bool Surface::hides(const Layer& fresh, const Layer& old) const {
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

void Surface::geometryChanged() {
    if (observer_)
        observer_->surfaceGeometryChanged();
}

void Surface::feedbackChanged() {
    if (observer_)
        observer_->feedbackChanged();
}

void Surface::setDemoLeft(float v) {
    demo_.left = v;
    feedbackChanged();
}

void Surface::setDemoTop(float v) {
    demo_.top = v;
    feedbackChanged();
}

void Surface::setDemoWidth(float v) {
    demo_.width = v;
    feedbackChanged();
}

void Surface::setDemoHeight(float v) {
    demo_.height = v;
    feedbackChanged();
}

void Surface::showDemoRectangle() {
    demo_.visible = true;
    feedbackChanged();
}

void Surface::hideDemoRectangle() {
    demo_.visible = false;
    feedbackChanged();
}

} // namespace virlo
