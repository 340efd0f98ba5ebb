// A board drawn afresh (just opened, zoomed, in another font) has its cells' first drawings and
// then its links drawn ahead on several threads, each on a surface of its own, as drawing it in
// its turn would: from the state every cell's or link's drawing leaves. The redraw puts each in
// the picture when it comes to it, or draws it itself when the state is another. What the
// threads read (the records, the layouts kept, the cells' boxes, the name index) does not change
// while they run; the name index is brought up to date on a thread of its own while the cells,
// which ask nothing of it, are drawn. A box record that comes out as the line it would replace
// already reads (every one, after a zoom step) is left as it is: the threads compare it with
// that line, which only this drawing of it could have changed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/cell.h"
#include "board/celllayout.h"
#include "board/links.h"
#include "board/parsedboxes.h"
#include "board/redraw/drawingstate.h"
#include "platform/chunkedwork.h"
#include "platform/surface.h"

namespace virlo {

struct App;
class CellLayouts;

// Each drawing of a cell made afresh gets an id of its own, never 0; a link remembers the ids of
// the drawings it joins.
using DrawingId = std::uint32_t;

// The id ids holds for cell i, 0 for none.
inline DrawingId idAt(const std::vector<DrawingId>& ids, int i) {
    return i >= 0 && static_cast<size_t>(i) < ids.size() ? ids[static_cast<size_t>(i)] : 0;
}

class DrawingsAhead {
public:
    DrawingsAhead() = default;
    ~DrawingsAhead() = default;
    DrawingsAhead(const DrawingsAhead&) = delete;
    DrawingsAhead& operator=(const DrawingsAhead&) = delete;
    // Starts on the cells on threads in all, the redraw's own among them, when they are two or
    // more and text can be measured on other threads; false, and nothing started, otherwise.
    // The layouts measured are kept in kept, unless it is null.
    bool startCells(App& app, unsigned threads, CellLayouts* kept);
    bool drawingCells() const { return cellWork_ != nullptr; }
    // Cell i's first drawing, in rising order: what drawCell would draw and write.
    CellGrowth placeCell(App& app, int i);

    // Once the cells' first drawings are in: starts on the links, and keeps the layouts
    // measured ahead on a thread of its own meanwhile. Nothing when the cells were not drawn
    // ahead. cellIds holds, by cell, the id the redraw gave each cell's drawing; it stays as it
    // is while the links are drawn.
    void startLinks(App& app, const std::vector<DrawingId>& cellIds);
    // The cells link j joins, in rising order of j, when the links are drawn ahead.
    std::optional<LinkEnds> linkEnds(int j);
    // The ids in cellIds of the cells link j joins, looked up ahead with the cells themselves,
    // when those are the cells of ends. The cells lie anywhere on the board: reading their ids
    // waits on the memory, and the threads wait in the redraw's place.
    std::optional<std::pair<DrawingId, DrawingId>> cellIdsOf(int j, const LinkEnds& ends);
    // Puts link j's drawing in the picture and writes its box record, as drawLinks would; false,
    // and nothing done, when it must be drawn afresh.
    bool placeLink(App& app, int j);
    // Stops, waits for the layouts to be kept, and lets go of everything: once the links are
    // in, or when the redraw ends.
    void finish();

private:
    struct Worker {
        std::unique_ptr<TextMetrics> metrics; // null for the redraw's own thread
        std::unique_ptr<Surface> surface;
    };
    struct Cell {
        CellGrowth growth;
        std::string box;
        PenState after;
        size_t begin = 0, end = 0;          // in the chunk's operations
        std::string_view name, description; // in itemList, which no drawing changes
        const CellLayout* layout = nullptr;
        std::optional<CellLayout> measured; // when none was kept for its texts
        Box parsedBox;                      // the box record as hit testing reads it
        bool boxUnchanged = false;          // sizeList holds that text already
    };
    // A layout measured ahead, handed over to be kept once the cells are in.
    struct Measured {
        std::string_view name, description;
        CellLayout layout;
    };
    struct Link {
        LinkEnds ends;
        DrawingId sourceId = 0, targetId = 0; // from cellIds
        bool drawn = false;
        bool boxUnchanged = false; // linkSizeList holds that text already
        std::string box;
        PenState after;
        size_t begin = 0, end = 0;
    };
    template <class Item> struct Chunk {
        std::vector<DrawOp> ops;
        std::vector<Item> items;
    };
    // The chunks of one kind, and how far the redraw has put them in. The other threads let go
    // of those it is done with, each once, as they begin on another: letting go of thousands of
    // texts would take much of the redraw's own time.
    template <class Item> struct Chunks {
        std::vector<Chunk<Item>> list;
        std::atomic<size_t> used{0};     // the chunks before this one are put in
        std::atomic<size_t> released{0}; // the chunks before this one are let go
        // Only while no thread works on them.
        void reset(size_t count);
        void releaseUsed();
    };
    void makeWorkers(App& app, const PenState& start);
    void drawCells(App& app, unsigned worker, size_t chunk);
    void drawLinks(App& app, unsigned worker, size_t chunk);
    void keepMeasuredLayouts();
    // What placeCell puts in the picture and writes.
    CellGrowth placed(App& app, int i, Cell& cell);
    // Item i, its chunk waited for; the chunks before it are left to the threads to let go.
    template <class Item>
    Item& itemAt(Chunks<Item>& chunks, size_t perChunk, ChunkedWork& work, size_t& current, int i);

    static constexpr size_t kNoChunk = ~size_t{0};
    unsigned threads_ = 0;
    CellLayouts* kept_ = nullptr;
    std::vector<Worker> workers_;
    // The state each drawing is drawn from ahead.
    PenState cellStart_, linkStart_;
    Chunks<Cell> cells_;
    Chunks<Link> links_;
    size_t currentCells_ = kNoChunk, currentLinks_ = kNoChunk;
    // The parsed boxes of the cells, those written by placing them ahead set in placed_.
    std::vector<Box> boxes_;
    std::vector<bool> placed_;
    std::vector<Measured> measured_;
    const std::vector<DrawingId>* cellIds_ = nullptr;
    // The links are drawn ahead while the layouts measured ahead are kept, one chunk of work;
    // the cells while the index of the names is brought up to date, another, and while the
    // stale layouts are let go, a third.
    std::unique_ptr<ChunkedWork> cellWork_, linkWork_, keeper_, namer_, dropper_;
};

} // namespace virlo
