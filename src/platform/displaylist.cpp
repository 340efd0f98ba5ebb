#include "platform/displaylist.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "platform/bucketgrid.h"
#include "platform/chunkedwork.h"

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
    looks_.clear();
    // The texts keep their memory: the next picture mostly holds the same ones again.
    texts_.clear();
    textsInUse_ = 0;
    slots_.clear();
    freeSlots_.clear();
    exact_.clear();
    clearIndex();
    widestPen_ = 0;
    startPicture();
}

void DisplayList::clearIndex() {
    bulkIndex_.clear();
    // The small part's buckets keep their memory: the next edits mostly fill the same ones.
    for (auto& bucket : smallIndex_)
        bucket.second.clear();
    spanning_.clear();
    unfiled_.clear();
    indexEntries_ = 0;
    smallEntries_ = 0;
    staleEntries_ = 0;
    refileAll_ = false;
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
    previousOrder_ = std::move(order_);
    order_.clear();
    // The new picture is mostly the old one again: room for it at once. The slots' positions
    // now point past its end, or at other slots, until replayed.
    order_.reserve(previousOrder_.size());
    previousTaken_ = 0;
    startPicture();
}

bool DisplayList::replay(size_t begin, size_t end) {
    if (begin < previousTaken_ || begin > end || end > previousOrder_.size())
        return false;
    freeUnreplayed(begin);
    makeRoomInOrder(end - begin);
    for (size_t k = begin; k < end; ++k) {
        const std::uint32_t slot = previousOrder_[k];
        // What covers it this time is decided again at its layer's end. Its pen is within
        // widestPen_, which the last picture left.
        SlotState& state = slots_[slot];
        state.covered = false;
        state.position = static_cast<std::uint32_t>(order_.size());
        order_.push_back(slot);
    }
    previousTaken_ = end;
    ++changes_;
    return true;
}

void DisplayList::makeRoomInOrder(size_t more) {
    // Doubling would leave up to half of a big first picture's room unused, and hold both the
    // old room and the new while it grows.
    if (order_.size() + more > order_.capacity())
        order_.reserve(
            std::max({order_.size() + more, order_.size() + order_.size() / 4, size_t{4096}}));
}

void DisplayList::freeUnreplayed(size_t upTo) {
    for (size_t k = previousTaken_; k < upTo; ++k)
        freeSlot(previousOrder_[k]);
    previousTaken_ = std::max(previousTaken_, upTo);
    rebuildIndexIfStale();
    compactTextsIfWasted();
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
    staleEntries_ += indexEntriesOf(slot);
    StoredOp& op = pool_[slot];
    textsInUse_ -= op.textLength;
    op.textLength = 0;
    if (op.exactAside) {
        exact_.erase(slot);
        op.exactAside = false;
    }
    freeSlots_.push_back(slot);
}

void DisplayList::compactTextsIfWasted() {
    if (texts_.size() < (std::size_t{1} << 20) || texts_.size() <= 2 * textsInUse_)
        return;
    TextStore kept;
    // Texts shared by the copies drawAgain made stay shared.
    std::unordered_map<std::uint32_t, std::uint32_t> movedTo;
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
        StoredOp& op = pool_[slot];
        if (slots_[slot].free || op.textLength == 0)
            continue;
        const auto [at, added] = movedTo.try_emplace(op.textBegin, 0);
        if (added)
            at->second = kept.add(texts_.at(op.textBegin, op.textLength));
        op.textBegin = at->second;
    }
    texts_ = std::move(kept);
}

void DisplayList::drawAgain(size_t begin, size_t end) {
    // The copies share the texts of the drawing they repeat.
    for (size_t k = begin; k < end && k < order_.size(); ++k) {
        const std::uint32_t slot = order_[k];
        const StoredOp op = pool_[slot];
        textsInUse_ += op.textLength;
        // Copied first: adding the copy's may move what exact_ holds.
        const ExactShape exact = op.exactAside ? exact_.find(slot)->second : ExactShape{};
        appendStored(op, &exact);
    }
}

void DisplayList::placeRecorded(std::vector<DrawOp>& ops, size_t begin, size_t end) {
    ExactShape exact;
    for (size_t k = begin; k < end && k < ops.size(); ++k)
        appendStored(stored(ops[k], exact), &exact);
}

void DisplayList::append(DrawOp op) {
    if (recording_) {
        recording_->push_back(std::move(op));
        return;
    }
    ExactShape exact;
    appendStored(stored(op, exact), &exact);
}

namespace {

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameBits(const BoardRect& a, const BoardRect& b) {
    return sameBits(a.left, b.left) && sameBits(a.top, b.top) && sameBits(a.right, b.right) &&
           sameBits(a.bottom, b.bottom);
}

} // namespace

DisplayList::StoredOp DisplayList::stored(const DrawOp& op, ExactShape& exact) {
    StoredOp kept;
    kept.kind = op.kind;
    kept.x1 = op.x1;
    kept.y1 = op.y1;
    // Compared bit for bit, so that a NaN or a negative zero comes back as it went in.
    if (op.kind == DrawKind::Text) {
        kept.x2 = op.bounds.right;
        kept.y2 = op.bounds.bottom;
        kept.exactAside = !sameBits(op.x2, 0) || !sameBits(op.y2, 0) ||
                          !sameBits(op.bounds.left, op.x1) || !sameBits(op.bounds.top, op.y1);
    } else {
        kept.x2 = op.x2;
        kept.y2 = op.y2;
        kept.exactAside = !sameBits(op.bounds, shapeBounds(op.kind, op.x1, op.y1, op.x2, op.y2));
    }
    if (kept.exactAside)
        exact = {op.x2, op.y2, op.bounds};
    kept.look = looks_.numberOf(op.pen, op.fill, op.font, static_cast<size_t>(op.kind));
    if (!op.text.empty()) {
        kept.textBegin = texts_.add(op.text);
        kept.textLength = static_cast<std::uint32_t>(op.text.size());
        textsInUse_ += op.text.size();
    }
    return kept;
}

void DisplayList::appendStored(const StoredOp& op, const ExactShape* exact) {
    widestPen_ = std::max(widestPen_, looks_[op.look].pen.width);
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(pool_.size());
        pool_.push_back(op);
        slots_.push_back({});
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        pool_[slot] = op;
        slots_[slot].free = false;
    }
    slots_[slot].position = static_cast<std::uint32_t>(order_.size());
    slots_[slot].covered = false;
    makeRoomInOrder(1);
    order_.push_back(slot);
    if (op.exactAside)
        exact_[slot] = *exact;
    ++changes_;
    // Once the index is filed, the few operations an edit draws go straight into its small
    // part, as they come; a whole picture drawn anew waits for the next question, which then
    // files every slot in bulk without a list of the new ones.
    if (indexEntries_ > 0 && !refileAll_ && unfiled_.empty() && smallEntries_ < indexEntries_) {
        fileInSmallPart(slot);
    } else if (!refileAll_) {
        unfiled_.push_back({slot, slots_[slot].generation});
        if (bulkFilingDue()) {
            unfiled_ = {};
            refileAll_ = true;
        }
    }
    if (observer_)
        observer_->surfaceDrawn(op.exactAside ? exact->bounds : boundsOf(slot));
}

DrawOpView DisplayList::viewOf(std::uint32_t slot) const {
    const StoredOp& op = pool_[slot];
    const PenLook& look = looks_[op.look];
    // A text's second point holds its right and bottom here; as drawn it is 0.
    float x2 = op.kind == DrawKind::Text ? 0 : op.x2, y2 = op.kind == DrawKind::Text ? 0 : op.y2;
    if (op.exactAside) {
        const ExactShape& exact = exact_.find(slot)->second;
        x2 = exact.x2;
        y2 = exact.y2;
    }
    return {op.kind,
            op.x1,
            op.y1,
            x2,
            y2,
            look.pen,
            look.fill,
            look.font,
            texts_.at(op.textBegin, op.textLength),
            boundsOf(slot)};
}

DrawOp DisplayList::opAt(size_t position) const {
    const DrawOpView view = viewAt(position);
    DrawOp op;
    op.kind = view.kind;
    op.x1 = view.x1;
    op.y1 = view.y1;
    op.x2 = view.x2;
    op.y2 = view.y2;
    op.bounds = view.bounds;
    op.pen = view.pen;
    op.fill = view.fill;
    op.font = view.font;
    op.text = std::string(view.text);
    return op;
}

const std::vector<DrawOp>& DisplayList::ops() const {
    if (listCopyAt_ != changes_) {
        listCopy_.clear();
        listCopy_.reserve(order_.size());
        for (size_t k = 0; k < order_.size(); ++k) {
            listCopy_.push_back(opAt(k));
            listCopy_.back().covered = coveredAt(k);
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

bool DisplayList::bulkFilingDue() const {
    // Filing a picture in bulk costs about what filing its operations one by one did, so the
    // bulk index is built again only once the small part would outgrow it.
    const size_t beside = unfiled_.size() + smallEntries_;
    return beside >= 1024 && beside > indexEntries_;
}

void DisplayList::fileIndex() const {
    if (refileAll_ || bulkFilingDue()) {
        unfiled_ = {};
        std::vector<IndexEntry> inUse;
        inUse.reserve(slots_.size() - freeSlots_.size());
        for (std::uint32_t slot = 0; slot < slots_.size(); ++slot)
            if (!slots_[slot].free)
                inUse.push_back({slot, slots_[slot].generation});
        for (auto& bucket : smallIndex_)
            bucket.second.clear();
        spanning_.clear();
        bulkIndex_.build(
            inUse,
            [&](const IndexEntry& entry) { return bucketgrid::stripesOf(shapeOf(entry.slot)); },
            [&](const IndexEntry& entry, auto&& file) {
                bucketgrid::forEachBucketOf(shapeOf(entry.slot), [&](std::uint64_t key) {
                    file(key, bucketgrid::stripeOfKey(key));
                });
            },
            spanning_, processorsToUse());
        indexEntries_ = bulkIndex_.size() + spanning_.size();
        smallEntries_ = 0;
        staleEntries_ = 0;
        refileAll_ = false;
        return;
    }
    for (const IndexEntry& entry : unfiled_)
        if (!slots_[entry.slot].free && slots_[entry.slot].generation == entry.generation)
            fileInSmallPart(entry.slot);
    unfiled_.clear();
}

void DisplayList::fileInSmallPart(std::uint32_t slot) const {
    const IndexEntry entry{slot, slots_[slot].generation};
    const bool filed = bucketgrid::forEachBucketOf(shapeOf(slot), [&](std::uint64_t key) {
        // A cell's operations mostly fall in the bucket of the one before; the map's elements
        // stay where they are as it grows, and its buckets are only ever emptied, so the last
        // one found can be kept.
        if (!lastSmallBucket_ || key != lastSmallKey_) {
            lastSmallBucket_ = &smallIndex_[key];
            lastSmallKey_ = key;
        }
        lastSmallBucket_->push_back(entry);
        ++smallEntries_;
    });
    if (!filed) {
        spanning_.push_back(entry);
        ++smallEntries_;
    }
}

size_t DisplayList::indexEntriesOf(std::uint32_t slot) const {
    size_t entries = 0;
    const bool filed =
        bucketgrid::forEachBucketOf(shapeOf(slot), [&](std::uint64_t) { ++entries; });
    return filed ? entries : 1;
}

void DisplayList::rebuildIndexIfStale() {
    // Filing everything again costs what filing the picture once did: worth it only once the
    // entries to skip outnumber the ones that count. It is done when the index is next asked.
    if (refileAll_ || staleEntries_ < 4096 || staleEntries_ * 2 < indexEntries_ + smallEntries_)
        return;
    clearIndex();
    refileAll_ = true;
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
        if (!state.covered && meets(boundsOf(entry.slot), area, margin))
            out.push_back(state.position);
    };
    {
        const std::lock_guard<std::mutex> lock(filing_.mutex);
        if (refileAll_ || !unfiled_.empty())
            fileIndex();
    }
    const bool looked = bucketgrid::forEachBucketMeeting(wide, [&](std::uint64_t key) {
        bulkIndex_.forEachIn(key, bucketgrid::stripeOfKey(key), consider);
        if (smallEntries_ == 0)
            return;
        auto it = smallIndex_.find(key);
        if (it != smallIndex_.end())
            for (const IndexEntry& entry : it->second)
                consider(entry);
    });
    if (!looked) {
        for (std::uint32_t k = 0; k < order_.size(); ++k) {
            if (!coveredAt(k) && meets(boundsOf(order_[k]), area, margin))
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
    layerBegin_ = static_cast<std::uint32_t>(order_.size());
}

void DisplayList::endLayer(std::optional<bool> hidesLast) {
    lastLayerCovered_ = false;
    if (!inLayer_)
        return;
    inLayer_ = false;
    const Layer fresh{layerBegin_, static_cast<std::uint32_t>(order_.size())};
    if (fresh.begin == fresh.end)
        return;
    layerRuns_.push_back({fresh.begin, fresh.end, layerKey_});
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
    const DrawOpView box = viewAt(fresh.begin);
    if (box.kind != DrawKind::Rectangle || box.fill.pattern != 0)
        return false;
    const BoardRect& b = box.bounds;
    for (size_t k = old.begin; k < old.end; ++k) {
        const DrawOpView op = viewAt(k);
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
