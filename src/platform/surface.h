// The board's drawing surface: position and size in window units (millimetres), drawing in
// board units, pen, fill, font and current position, and the list of everything drawn since
// the last clear, which is the board's persistent picture. The feedback rectangle of a drag
// floats above that picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/chunkedlist.h"
#include "platform/textmetrics.h"

namespace virlo {

struct BoardRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool intersects(const BoardRect& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    BoardRect united(const BoardRect& o) const;
};

enum class PenStyle { Solid, Dashed };

struct Pen {
    int width = 1; // device pixels
    PenStyle style = PenStyle::Solid;
    std::int32_t color = 0; // red in the lowest byte
    bool operator==(const Pen&) const = default;
};

// Fill patterns: 0 solid, 1 none, 2 horizontal, 3 vertical, 4 rising diagonal, 5 falling
// diagonal, 6 grid, 7 diagonal cross.
struct Fill {
    int pattern = 1;
    std::int32_t color = 0;
    bool operator==(const Fill&) const = default;
};

enum class DrawKind : std::uint8_t { Line, Rectangle, Circle, Text };

struct DrawOp {
    DrawKind kind = DrawKind::Line;
    // Painted over by a later drawing of the same thing that hides it wholly: not painted. The
    // surface keeps this beside the operation; it is set in the copies displayList gives.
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

struct FeedbackRectangle {
    float left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
};

// Told when the picture or the geometry changes, so a view can repaint what it must.
class SurfaceObserver {
public:
    virtual ~SurfaceObserver() = default;
    virtual void surfaceGeometryChanged() = 0;
    virtual void surfaceCleared() = 0;
    virtual void surfaceDrawn(const BoardRect& bounds) = 0;
    virtual void feedbackChanged() = 0;
};

class Surface {
public:
    explicit Surface(const TextMetrics& metrics) : metrics_(&metrics) {}

    void setObserver(SurfaceObserver* observer) { observer_ = observer; }

    // Geometry, window units. Resizing keeps the length of the board unit.
    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setLeft(float v);
    void setTop(float v);
    void setWidth(float v);
    void setHeight(float v);
    void move(float left, float top);
    // From here on one board unit is width ÷ extentWidth window units.
    void setScale(float extentWidth, float extentHeight);
    float unitLength() const { return unitLength_; } // window units per board unit
    float extentWidth() const { return width_ / unitLength_; }
    float extentHeight() const { return height_ / unitLength_; }

    std::int32_t backgroundColor() const { return background_; }
    void setBackgroundColor(std::int32_t color) { background_ = color; }
    // Empties the picture and puts the current position back at the origin.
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

    const Pen& pen() const { return pen_; }
    int penWidth() const { return pen_.width; }
    void setPenWidth(int pixels) { pen_.width = pixels; }
    PenStyle penStyle() const { return pen_.style; }
    void setPenStyle(PenStyle style) { pen_.style = style; }
    std::int32_t penColor() const { return pen_.color; }
    void setPenColor(std::int32_t color) { pen_.color = color; }

    int fillPattern() const { return fill_.pattern; }
    void setFillPattern(int pattern) { fill_.pattern = pattern; }
    std::int32_t fillColor() const { return fill_.color; }
    void setFillColor(std::int32_t color) { fill_.color = color; }

    void line(float x1, float y1, float x2, float y2);
    void rectangle(float x1, float y1, float x2, float y2);
    void circle(float cx, float cy, float radius);

    const Fill& fill() const { return fill_; }
    const Font& font() const { return font_; }
    const std::string& fontName() const { return font_.name; }
    void setFontName(std::string name) { font_.name = std::move(name); }
    bool bold() const { return font_.bold; }
    void setBold(bool bold) { font_.bold = bold; }
    float fontSize() const { return font_.size; }
    void setFontSize(float points) { font_.size = points; }
    float textWidth(std::string_view text) const;
    // The same width before it is rounded to a float, for sums of widths.
    double preciseTextWidth(std::string_view text) const;
    float lineHeight() const;
    const TextMetrics& metrics() const { return *metrics_; }
    // An empty surface that measures text as this one does now (font, board unit), with
    // other metrics: for measuring on another thread.
    Surface measuringCopy(const TextMetrics& metrics) const;

    float currentX() const { return currentX_; }
    float currentY() const { return currentY_; }
    void setCurrentX(float x) { currentX_ = x; }
    void setCurrentY(float y) { currentY_ = y; }
    void setCurrentPosition(float x, float y);
    // Glyphs only, top-left at the current position; the current x advances by the width.
    void print(std::string_view text);
    // The same with the text's width in the current font already measured.
    void print(std::string_view text, float width);

    // The number of operations drawn since the last clear, covered ones included, and the one
    // at a position in drawing order.
    size_t opCount() const { return order_.size(); }
    const DrawOp& opAt(size_t position) const { return pool_[order_[position]]; }
    bool coveredAt(size_t position) const { return slots_[order_[position]].covered; }
    // Everything drawn since the last clear, in drawing order, covered operations included: a
    // copy made when asked, for checking what was drawn.
    const std::vector<DrawOp>& displayList() const;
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

    // Until called with null, what is drawn goes to the end of ops instead of the picture: for
    // drawing ahead on another thread with a surface of its own. Nothing is filed, kept as a
    // layer or told to the observer.
    void recordInto(std::vector<DrawOp>* ops) { recording_ = ops; }
    // Moves the operations [begin, end) of ops, recorded on a surface like this one, to the end
    // of the picture as they were drawn, each with its own pen.
    void placeRecorded(std::vector<DrawOp>& ops, size_t begin, size_t end);

    const FeedbackRectangle& demoRectangle() const { return demo_; }
    void setDemoLeft(float v);
    void setDemoTop(float v);
    void setDemoWidth(float v);
    void setDemoHeight(float v);
    void showDemoRectangle();
    void hideDemoRectangle();

private:
    // What every new picture starts with: no layers, the origin, and a repaint.
    void startPicture();
    void append(DrawOp op);
    void appendAsDrawn(DrawOp op);
    // Takes the operation at a slot of the pool into the picture at its end.
    void placeInPicture(std::uint32_t slot);
    void addToIndex(std::uint32_t slot);
    // Whether the slot's operation is in the picture now (and not only in the one set aside).
    bool inPicture(std::uint32_t slot) const;
    // A slot whose operation left the picture for good: its index entries go stale.
    void freeSlot(std::uint32_t slot);
    void freeUnreplayed(size_t upTo);
    static size_t indexEntriesOf(const DrawOp& op);
    void rebuildIndexIfStale();
    struct Layer {
        size_t begin = 0, end = 0; // positions in the picture
    };
    bool hides(const Layer& fresh, const Layer& old) const;
    void geometryChanged();
    void feedbackChanged();

    const TextMetrics* metrics_;
    SurfaceObserver* observer_ = nullptr;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    float unitLength_ = 1;
    std::int32_t background_ = 16777215;
    Pen pen_;
    Fill fill_;
    Font font_;
    float currentX_ = 0, currentY_ = 0;
    // The operations live in slots of a pool that never move while they are in use, so a
    // drawing moved into the next picture keeps its slots and its place in the index; the
    // picture itself is the list of slots in drawing order.
    ChunkedList<DrawOp> pool_;
    // Eight bytes, since every redraw goes through all of them.
    struct SlotState {
        std::uint32_t position = 0; // in order_ when order_ holds the slot there
        // Bumped when the slot is freed, to tell stale entries; the index is filed anew long
        // before it could come round again.
        std::uint32_t generation : 30 = 0;
        std::uint32_t free : 1 = 0;
        std::uint32_t covered : 1 = 0; // the operation's: kept here, where replaying touches it
    };
    static constexpr std::uint32_t kNotInPicture = ~std::uint32_t{0};
    std::vector<SlotState> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_;
    // The picture before the last clearKeepingPrevious, and how far replay has taken from it.
    std::vector<std::uint32_t> previousOrder_;
    size_t previousTaken_ = 0;
    std::uint64_t clears_ = 0;
    int widestPen_ = 0;
    // The buckets of the grid (platform/bucketgrid.h): each holds the slots of the operations
    // filed in it, with the slot's generation when filed. Operations no bucket holds are kept
    // apart. Entries of freed slots stay until stale ones outnumber the live ones, and the
    // index is filed again.
    struct IndexEntry {
        std::uint32_t slot, generation;
    };
    std::unordered_map<std::uint64_t, std::vector<IndexEntry>> buckets_;
    std::vector<IndexEntry> spanning_;
    size_t indexEntries_ = 0, staleEntries_ = 0;
    std::uint64_t lastBucketKey_ = 0;
    std::vector<IndexEntry>* lastBucket_ = nullptr;
    // displayList's copy, and the picture's change count it was made at.
    mutable std::vector<DrawOp> listCopy_;
    mutable std::uint64_t listCopyAt_ = ~std::uint64_t{0};
    std::uint64_t changes_ = 0;
    // The last drawing of each layer key since the last clear.
    // By key; an empty range where none was drawn yet.
    std::vector<Layer> layers_;
    static constexpr std::uint64_t kMostLayers = std::uint64_t{1} << 26;
    bool coveringLayers_ = true;
    std::vector<DrawOp>* recording_ = nullptr;
    bool inLayer_ = false;
    bool lastLayerCovered_ = false;
    std::uint64_t layerKey_ = 0;
    size_t layerBegin_ = 0;
    FeedbackRectangle demo_;
};

} // namespace virlo
