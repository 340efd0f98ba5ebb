// What the last redraw drew for each cell and link, with everything that decided it, so the
// next redraw moves the operations of a drawing whose inputs did not change back into the
// picture instead of measuring, formatting and filing them again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/cell.h"
#include "board/links.h"
#include "board/redraw/drawingsahead.h"
#include "board/redraw/drawingstate.h"
#include "platform/surface.h"

namespace virlo {

struct App;
struct RedrawOptions;
class CellLayouts;

// One drawing's operations in the picture, the state it began in and the state it left the
// surface in.
struct DrawnRange {
    bool drawn = false;
    // The cell's second drawing: whether it covered the first.
    bool coveredFirst = false;
    std::uint32_t before = 0, after = 0; // in the memory's DrawingStates
    float afterX = 0, afterY = 0;        // the current position it left
    std::uint32_t begin = 0, end = 0;
};

// The redraw cycle's drawing of cells and links, reusing what it can. Off, or after anything
// else cleared the picture, or in other fonts, zoom or widths, every drawing is made afresh.
// Either way the picture, its order and every box record are those of plain drawing.
class RedrawMemory {
public:
    void setOn(bool on);
    // Clears the picture, keeping the last redraw's operations aside when they can be reused.
    // A board drawn afresh is drawn ahead on threads as the options say, its layouts kept in
    // kept unless that is null.
    void begin(App& app, const RedrawOptions& options, CellLayouts* kept);
    // pass 0 draws the cells before the links, pass 1 after them.
    void drawCellReusing(App& app, int i, int pass);
    void drawLinkReusing(App& app, int j);
    // Between the cells' first drawings and the links, and after the links.
    void cellsDrawn(App& app);
    void linksDrawn();
    void end(App& app);
    // Whether this redraw draws the cells ahead on other threads (and measures them there).
    bool drawingAhead() const { return ahead_.drawingCells(); }

private:
    // What decided a drawing is told by the stamps of the lines it read and wrote, so nothing
    // of the records is copied.
    // (The fields go from the widest to the narrowest: every redraw moves these records.)
    struct Cell {
        std::uint64_t recordStamp = 0;
        std::uint64_t boxStamp = 0; // of the box record the drawing wrote, when it wrote one
        DrawingId id = 0;           // new for every fresh drawing: links drawn to it look at this
        CellGrowth growth;
        DrawnRange passes[2];
        bool selected = false;
        bool firstMoved = false; // the first drawing is the last redraw's, moved into this one
    };
    struct Link {
        std::uint64_t recordStamp = 0;
        std::uint64_t boxStamp = 0;
        DrawingId sourceId = 0, targetId = 0;
        // The cells it was drawn between, as found while itemList's names stood at the version
        // kept for the links of its redraw.
        int source = -1, target = -1;
        DrawnRange range;
        bool selected = false;
    };
    // The cells' drawings, in three ways: moved from the last redraw, drawn again as the first
    // drawing of this one came out, or drawn afresh and remembered.
    // The remembered drawing of cell i for its pass: found shortly ahead in the last redraw's
    // order for the first, this redraw's first for the second; null when there is none.
    Cell* rememberedCell(int i, int pass, std::uint64_t stamp, bool selected);
    bool movedFromLastRedraw(App& app, Cell& cell, int i, int pass);
    bool drewFirstAgain(App& app, Cell& cell, int i);
    void drawCellAfresh(App& app, Cell* cell, int i, int pass, std::uint64_t stamp, bool selected);

    // The links' drawings: moved from the last redraw, or drawn afresh and remembered. The
    // cells a link joins are looked up by name only when the names may have moved.
    struct FoundEnds {
        LinkEnds ends;
        bool found = false;
    };
    void findEnds(App& app, int j, FoundEnds& found);
    // The cells link j joins, which has the record of the remembered link old.
    const LinkEnds& endsLike(App& app, int j, const Link& old, std::uint64_t names,
                             FoundEnds& found);
    bool movedLinkFromLastRedraw(App& app, int j, std::uint64_t stamp, bool selected,
                                 std::uint64_t names, FoundEnds& found);
    void drawLinkAfresh(App& app, int j, std::uint64_t stamp, bool selected, const LinkEnds& ends);
    // The cells of links a little further on lie anywhere on the board: their drawing ids are
    // fetched into the cache while this one is drawn.
    void prefetchLaterLinksCells() const;

    // A drawing about to be drawn afresh, and the same once it is drawn.
    DrawnRange startRange(const Surface& canvas);
    void endRange(DrawnRange& range, const Surface& canvas);
    // The operations of range drawn again: moved from the picture the last redraw made, or
    // copied within the one being made.
    enum class From { LastRedraw, ThisRedraw };
    // A drawing of a link, which is no layer.
    static constexpr std::uint64_t kNoLayer = ~std::uint64_t{0};
    bool replayed(App& app, const DrawnRange& range, std::uint64_t layer,
                  From from = From::LastRedraw, std::optional<bool> hidesLast = std::nullopt);
    // The id of this redraw's drawing of cell i, once the cells' first drawings are done.
    DrawingId drawnCellId(int i) const;
    // Where the drawing of the last redraw's cell `previous` lies in this one, or -1.
    int movedCell(int previous) const;

    bool on_ = true;
    bool reusing_ = false;
    std::uint64_t clears_ = 0; // the surface's clears just after the last redraw
    LayoutContext context_;
    DrawingStates states_;
    DrawingId nextId_ = 0;
    // The version of itemList's names while the links of this redraw, and of the last, were
    // drawn: it cannot change while they are.
    std::uint64_t namesVersion_ = 0, previousNamesVersion_ = 0;
    std::vector<Cell> cells_, previousCells_;
    std::vector<Link> links_, previousLinks_;
    std::vector<int> movedTo_; // by the last redraw's cell index
    // The ids of this redraw's first drawings of the cells, by index: links look cells up all
    // over the board, and a list of the ids alone stays in the cache.
    std::vector<DrawingId> cellIds_;
    size_t cellCursor_ = 0, linkCursor_ = 0;
    // Used when every drawing is made afresh.
    DrawingsAhead ahead_;
};

} // namespace virlo
