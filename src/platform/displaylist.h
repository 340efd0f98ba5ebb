// The board's persistent picture: every operation drawn since the last clear, in drawing
// order, each with the pen it was drawn with. It finds the operations near an area from an
// index of buckets, keeps drawings of the same thing that hide the one before as layers, and
// lets a redraw move the drawings that come out the same from the picture before into the
// next one instead of building them again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bucketindex.h"
#include "platform/chunkedlist.h"
#include "platform/looktable.h"
#include "platform/penstate.h"
#include "platform/textstore.h"

namespace virlo {

struct BoardRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool intersects(const BoardRect& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    BoardRect united(const BoardRect& o) const;
};

enum class DrawKind : std::uint8_t { Line, Rectangle, Circle, Text };

// The bounds a line or rectangle between two points, or a circle about (x1, y1) of radius x2,
// is drawn with: what the picture works out again instead of keeping them.
inline BoardRect shapeBounds(DrawKind kind, float x1, float y1, float x2, float y2) {
    if (kind == DrawKind::Circle)
        return {x1 - x2, y1 - x2, x1 + x2, y1 + x2};
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

struct DrawOp {
    DrawKind kind = DrawKind::Line;
    // Painted over by a later drawing of the same thing that hides it wholly: not painted. The
    // picture keeps this beside the operation; it is set in the copies ops() gives.
    // (Next to the kind, where it takes no room of its own.)
    bool covered = false;
    // Line and rectangle: the two points; circle: centre (x1, y1) and radius x2; text: its
    // top-left corner (x1, y1).
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
    Fill fill;
    Font font;
    std::string text;
    BoardRect bounds; // board units, without the pen's width
};

// An operation of the picture read where the picture keeps it: what a DrawOp holds, without
// copying its font or text. Valid until the picture next changes; the pen, fill and font stay
// where they are until it is cleared.
struct DrawOpView {
    DrawKind kind;
    float x1, y1, x2, y2;
    const Pen& pen;
    const Fill& fill;
    const Font& font;
    std::string_view text;
    BoardRect bounds;
};

// Told when the picture changes, so a view can repaint what it must.
class PictureObserver {
public:
    virtual ~PictureObserver() = default;
    virtual void surfaceCleared() = 0;
    virtual void surfaceDrawn(const BoardRect& bounds) = 0;
};

class DisplayList {
public:
    // Told of every clear and of every operation put at the end of the picture.
    void setObserver(PictureObserver* observer) { observer_ = observer; }

    // Empties the picture.
    void clear();
    // The same, keeping the operations of the emptied picture aside so that drawings which
    // would come out the same can be moved back in with replay instead of being built again.
    void clearKeepingPrevious();
    // Counts the clears; a position kept from the picture before the last clear is valid only
    // while this has not changed since.
    std::uint64_t clears() const { return clears_; }
    // Moves the operations [begin, end) of the picture set aside by clearKeepingPrevious to the
    // end of this one, as they were drawn (each with its own pen), as though drawn again. Ranges
    // must come in rising order and not overlap; false, and nothing moved, for one that does
    // not or lies outside what was set aside. Those passed over are gone for good. The
    // observer is not told: the clear before already asked for the whole board.
    bool replay(size_t begin, size_t end);
    // Draws the operations [begin, end) of this picture again at its end, each with its own
    // pen, as a drawing that would come out the same.
    void drawAgain(size_t begin, size_t end);
    // Puts op at the end of the picture as drawn, with the pen it holds.
    void append(DrawOp op);

    // The number of operations drawn since the last clear, covered ones included, and the one
    // at a position in drawing order.
    size_t opCount() const { return order_.size(); }
    DrawOpView viewAt(size_t position) const { return viewOf(order_[position]); }
    // The same as a DrawOp of its own (covered left false): for checking what was drawn.
    DrawOp opAt(size_t position) const;
    BoardRect boundsAt(size_t position) const { return boundsOf(order_[position]); }
    bool coveredAt(size_t position) const { return slots_[order_[position]].covered; }
    // Everything drawn since the last clear, in drawing order, covered operations included: a
    // copy made when asked, for checking what was drawn.
    const std::vector<DrawOp>& ops() const;
    // The positions in drawing order of the operations not covered whose bounds, widened by
    // margin board units, meet area; in drawing order. A long line whose bounds meet it but
    // which passes wide of it (outside the squares of 1,024 units that the area meets) may be
    // left out: it paints nothing there. Answered from a grid of buckets, so a small area costs
    // what lies near it, not what the whole board holds.
    void opsMeeting(const BoardRect& area, float margin, std::vector<std::uint32_t>& out) const;
    // At least the widest pen of any operation drawn since the last clear, in pixels (the
    // drawings moved into this picture from the last one may have had wider ones).
    int widestPen() const { return widestPen_; }

    // What is drawn between these two calls is one drawing of the thing named key (a cell's
    // index).
    // When it begins with an opaque box that hides every operation of the previous drawing
    // of the same key, that drawing is covered: the picture stays the same, and redrawing a
    // cell in place again and again does not pile up work for every repaint.
    // A caller that knows whether the drawing hides the one before it (the same two drawings
    // as before) may say so, and it is not worked out again.
    void beginLayer(std::uint64_t key);
    void endLayer(std::optional<bool> hidesLast = std::nullopt);
    // Whether the last layer ended covered the drawing before it.
    bool lastLayerCovered() const { return lastLayerCovered_; }
    // Off, no drawing is ever covered (to compare with); on by default.
    void setCoveringLayers(bool on) { coveringLayers_ = on; }
    // The positions [begin, end) drawn between one beginLayer and its endLayer, and the key
    // they were drawn for.
    struct LayerRun {
        std::uint32_t begin = 0, end = 0;
        std::uint64_t key = 0;
    };
    // Every drawing of a layer since the last clear, covered ones included, in drawing order:
    // what a picture that groups each cell's drawing asks of a position.
    const std::vector<LayerRun>& layerRuns() const { return layerRuns_; }

    // Until called with null, what is drawn goes to the end of ops instead of the picture: for
    // drawing ahead on another thread with a surface of its own. Nothing is filed, kept as a
    // layer or told to the observer.
    void recordInto(std::vector<DrawOp>* ops) { recording_ = ops; }
    // Moves the operations [begin, end) of ops, recorded on a surface like this one, to the end
    // of the picture as they were drawn, each with its own pen.
    void placeRecorded(std::vector<DrawOp>& ops, size_t begin, size_t end);

private:
    // An operation as the picture keeps it: its look a number in looks_, its text a stretch of
    // texts_ that the copies drawAgain makes share. Its bounds are not kept but worked out
    // from its points as the surface made them: a text's x2 and y2 (always 0 as drawn) hold
    // its right and bottom instead. An operation whose bounds or points do not follow that
    // rule (put together by hand) has them kept as given in exact_, by slot.
    struct StoredOp {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::uint32_t textBegin = 0, textLength = 0;
        std::uint32_t look = 0;
        DrawKind kind = DrawKind::Line;
        bool exactAside = false;
    };
    static_assert(sizeof(StoredOp) == 32);
    // The points and bounds of an operation as appended, where the rule does not give them.
    struct ExactShape {
        float x2 = 0, y2 = 0;
        BoardRect bounds;
    };
    // What the index files an operation by: its kind, points and bounds.
    struct Shape {
        DrawKind kind;
        float x1, y1, x2, y2;
        BoardRect bounds;
    };
    Shape shapeOf(std::uint32_t slot) const {
        const StoredOp& op = pool_[slot];
        return {op.kind, op.x1, op.y1, op.x2, op.y2, boundsOf(slot)};
    }
    // Asked for every operation a repaint looks at: worked out here, where it is inlined.
    BoardRect boundsOf(std::uint32_t slot) const {
        const StoredOp& op = pool_[slot];
        if (op.exactAside)
            return exact_.find(slot)->second.bounds;
        if (op.kind == DrawKind::Text)
            return {op.x1, op.y1, op.x2, op.y2};
        return shapeBounds(op.kind, op.x1, op.y1, op.x2, op.y2);
    }
    // What every new picture starts with: no layers, and a repaint.
    void startPicture();
    // Files the operations appended since the index was last asked: all at once into a new
    // bulk index when they are many against it, else into the small part beside it.
    void fileIndex() const;
    bool bulkFilingDue() const;
    void fileInSmallPart(std::uint32_t slot) const;
    // Whether the slot's operation is in the picture now (and not only in the one set aside).
    bool inPicture(std::uint32_t slot) const;
    // A slot whose operation left the picture for good: its index entries go stale.
    void freeSlot(std::uint32_t slot);
    void freeUnreplayed(size_t upTo);
    size_t indexEntriesOf(std::uint32_t slot) const;
    void rebuildIndexIfStale();
    void clearIndex();
    struct Layer {
        std::uint32_t begin = 0, end = 0; // positions in the picture
    };
    bool hides(const Layer& fresh, const Layer& old) const;

    PictureObserver* observer_ = nullptr;
    // The operations live in slots of a pool that never move while they are in use, so a
    // drawing moved into the next picture keeps its slots and its place in the index; the
    // picture itself is the list of slots in drawing order.
    ChunkedList<StoredOp> pool_;
    LookTable looks_;
    TextStore texts_;
    size_t textsInUse_ = 0; // bytes of texts_ the operations in use hold, shared ones each time
    std::unordered_map<std::uint32_t, ExactShape> exact_;
    DrawOpView viewOf(std::uint32_t slot) const;
    // Keeps op's text and look, and its points and bounds in op or in exact.
    StoredOp stored(const DrawOp& op, ExactShape& exact);
    void appendStored(const StoredOp& op, const ExactShape* exact);
    // Writes the texts of the operations in use anew once those of freed ones outweigh them.
    void compactTextsIfWasted();
    // Eight bytes, since every redraw goes through all of them.
    struct SlotState {
        std::uint32_t position = 0; // in order_ when order_ holds the slot there
        // Bumped when the slot is freed, to tell stale entries; the index is filed anew long
        // before it could come round again.
        std::uint32_t generation : 30 = 0;
        std::uint32_t free : 1 = 0;
        std::uint32_t covered : 1 = 0; // the operation's: kept here, where replaying touches it
    };
    static_assert(sizeof(SlotState) == 8);
    static constexpr std::uint32_t kNotInPicture = ~std::uint32_t{0};
    // A big picture's size is not known before it is drawn: the slots grow by chunks, and
    // never need room for themselves twice over. The drawing order, which every question asks,
    // stays one array, grown by a quarter at a time (makeRoomInOrder).
    ChunkedList<SlotState> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_;
    void makeRoomInOrder(size_t more);
    // The picture before the last clearKeepingPrevious, and how far replay has taken from it.
    std::vector<std::uint32_t> previousOrder_;
    size_t previousTaken_ = 0;
    std::uint64_t clears_ = 0;
    int widestPen_ = 0;
    // The buckets of the grid (platform/bucketgrid.h): each holds the slots of the operations
    // filed in it, with the slot's generation when filed. Nobody asks the index while a
    // picture is drawn, so drawing a whole picture only notes the slots, and the first question
    // after files them into the bulk index in one go; the few operations an edit adds later go
    // into a small part of buckets that grow one by one, as they are drawn. Operations no bucket
    // holds are kept apart. Entries of freed slots stay until stale ones outnumber the live
    // ones, and the index is filed again. Painting the bands of a saved picture asks from
    // several threads at once: the filing is done by one of them while the others wait.
    using IndexEntry = BucketIndex::Entry;
    mutable BucketIndex bulkIndex_;
    mutable std::unordered_map<std::uint64_t, std::vector<IndexEntry>> smallIndex_;
    mutable std::uint64_t lastSmallKey_ = 0;
    mutable std::vector<IndexEntry>* lastSmallBucket_ = nullptr;
    mutable std::vector<IndexEntry> spanning_;
    mutable std::vector<IndexEntry> unfiled_;
    mutable size_t indexEntries_ = 0, smallEntries_ = 0, staleEntries_ = 0;
    // Set when every operation in use is to be filed anew at the next question.
    mutable bool refileAll_ = false;
    // A mutex that a picture moved elsewhere gets anew.
    struct FilingLock {
        std::mutex mutex;
        FilingLock() = default;
        FilingLock(FilingLock&&) noexcept {}
        FilingLock& operator=(FilingLock&&) noexcept { return *this; }
    };
    mutable FilingLock filing_;
    // The copy ops() gives, and the picture's change count it was made at.
    mutable std::vector<DrawOp> listCopy_;
    mutable std::uint64_t listCopyAt_ = ~std::uint64_t{0};
    std::uint64_t changes_ = 0;
    // The last drawing of each layer key since the last clear.
    // By key; an empty range where none was drawn yet.
    std::vector<Layer> layers_;
    std::vector<LayerRun> layerRuns_;
    static constexpr std::uint64_t kMostLayers = std::uint64_t{1} << 26;
    bool coveringLayers_ = true;
    std::vector<DrawOp>* recording_ = nullptr;
    bool inLayer_ = false;
    bool lastLayerCovered_ = false;
    std::uint64_t layerKey_ = 0;
    std::uint32_t layerBegin_ = 0;
};

} // namespace virlo
