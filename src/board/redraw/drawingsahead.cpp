#include "board/redraw/drawingsahead.h"

#include <algorithm>
#include <string>

#include "app/app.h"
#include "board/hittest.h"
#include "board/redraw/keptlayouts.h"

namespace virlo {
namespace {

constexpr size_t kCellsPerChunk = 256;
constexpr size_t kLinksPerChunk = 512;
// How many chunks for each thread may wait to be put in the picture.
constexpr size_t kChunksAhead = 2;

size_t chunksFor(size_t items, size_t perChunk) {
    return (items + perChunk - 1) / perChunk;
}

// The state a drawing that ends with leave leaves the surface in, begun in the state it is in.
template <class Leave> PenState stateLeftOn(const Surface& canvas, Leave&& leave) {
    Surface probe = canvas.measuringCopy(canvas.metrics());
    probe.setPenState(canvas.penState());
    leave(probe);
    return probe.penState();
}

// Whether line i of a box list already reads box; if so, box lets go of its text here, on the
// thread that made it, rather than on the redraw's. The redraw's thread writes a line only once
// the drawing it belongs to is done here, so reading this one while it writes others is safe.
bool keepIfUnchanged(const TextList& boxes, size_t i, std::string& box) {
    if (boxes.line(static_cast<int>(i)) != box)
        return false;
    std::string().swap(box);
    return true;
}

} // namespace

void DrawingsAhead::makeWorkers(App& app, const PenState& start) {
    workers_.clear();
    for (unsigned t = 0; t < threads_; ++t) {
        Worker worker;
        // The redraw's own thread measures with the board's metrics and what they have learnt.
        if (t > 0)
            worker.metrics = app.canvas.metrics().copyForThread();
        worker.surface = std::make_unique<Surface>(
            app.canvas.measuringCopy(t > 0 ? *worker.metrics : app.canvas.metrics()));
        worker.surface->setPenState(start);
        workers_.push_back(std::move(worker));
    }
}

bool DrawingsAhead::startCells(App& app, unsigned threads, CellLayouts* kept) {
    finish();
    threads_ = threads;
    kept_ = kept;
    const int count = app.store.itemList.count();
    if (threads_ < 2 || !app.canvas.metrics().copyForThread())
        return false;
    if (kept_) {
        kept_->prune(static_cast<size_t>(count));
        kept_->useContext(cellLayoutContext(app));
    }
    // Every cell is drawn ahead from the state any drawn cell leaves; the first cell, drawn
    // from another, is drawn again in its turn.
    cellStart_ =
        stateLeftOn(app.canvas, [&](Surface& probe) { leaveAsCellDrawingDoes(probe, app.state); });
    makeWorkers(app, cellStart_);

    cells_.reset(chunksFor(static_cast<size_t>(count), kCellsPerChunk));
    boxes_.assign(static_cast<size_t>(count), Box{});
    placed_.assign(static_cast<size_t>(count), false);
    measured_.clear();
    if (kept_ && kept_->size() < static_cast<size_t>(count))
        measured_.reserve(static_cast<size_t>(count) - kept_->size());
    currentCells_ = kNoChunk;
    cellWork_ = std::make_unique<ChunkedWork>(
        cells_.list.size(), threads_ - 1, kChunksAhead * threads_,
        [this, &app](unsigned worker, size_t chunk) { drawCells(app, worker, chunk); });
    // Nothing asks for a cell by its name while the cells are drawn, and the links look them up:
    // the index of the names (which an open, or a compressing, leaves to be followed through
    // every record) is brought up to date meanwhile, one chunk of work.
    namer_ = std::make_unique<ChunkedWork>(
        1, 1, 1, [&app](unsigned, size_t) { app.store.itemNamesVersion(); });
    // After a zoom step every layout kept is stale, and those measured now would stand beside
    // them until they are kept.
    if (kept_)
        dropper_ = std::make_unique<ChunkedWork>(
            1, 1, 1, [this](unsigned, size_t) { kept_->dropStaleLayouts(); });
    return true;
}

void DrawingsAhead::drawCells(App& app, unsigned worker, size_t chunk) {
    Surface& canvas = *workers_[worker].surface;
    const State& s = app.state;
    const TextList& items = app.store.itemList;
    const CellLayouts* kept = kept_;
    if (worker != 0)
        cells_.releaseUsed();
    Chunk<Cell>& out = cells_.list[chunk];
    const size_t first = chunk * kCellsPerChunk;
    const size_t last = std::min(first + kCellsPerChunk, static_cast<size_t>(items.count()));
    out.items.resize(last - first);
    canvas.picture().recordInto(&out.ops);
    for (size_t i = first; i < last; ++i) {
        Cell& cell = out.items[i - first];
        const CellFields fields = cellFieldsOf(items.line(static_cast<int>(i)));
        cell.name = fields.name;
        cell.description = fields.description;
        if (!fields.name.empty()) {
            cell.layout = kept ? kept->lookUp(fields.name, fields.description) : nullptr;
            if (!cell.layout) {
                cell.measured = measureCellLayout(canvas, s, fields.name, fields.description);
                cell.layout = cell.measured ? &*cell.measured : nullptr;
            }
        }
        canvas.setPenState(cellStart_);
        cell.begin = out.ops.size();
        cell.growth = drawCellOn(canvas, s, fields, cell.layout,
                                 s.cellSelected(static_cast<int>(i)), i, cell.box);
        cell.end = out.ops.size();
        cell.after = canvas.penState();
        if (cell.growth.boxed) {
            cell.parsedBox = readBox(cell.box);
            cell.boxUnchanged = keepIfUnchanged(app.store.sizeList, i, cell.box);
        }
    }
    canvas.picture().recordInto(nullptr);
}

template <class Item> void DrawingsAhead::Chunks<Item>::reset(size_t count) {
    list.clear();
    list.resize(count);
    used = 0;
    released = 0;
}

template <class Item> void DrawingsAhead::Chunks<Item>::releaseUsed() {
    size_t k = released.load();
    while (k < used.load()) {
        if (released.compare_exchange_weak(k, k + 1))
            list[k++] = Chunk<Item>();
    }
}

template <class Item>
Item& DrawingsAhead::itemAt(Chunks<Item>& chunks, size_t perChunk, ChunkedWork& work,
                            size_t& current, int i) {
    const size_t chunk = static_cast<size_t>(i) / perChunk;
    if (chunk != current) {
        // Chunks are put in in rising order: the redraw is done with every one before.
        chunks.used.store(chunk);
        work.waitFor(chunk);
        current = chunk;
    }
    return chunks.list[chunk].items[static_cast<size_t>(i) % perChunk];
}

CellGrowth DrawingsAhead::placeCell(App& app, int i) {
    Cell& cell = itemAt(cells_, kCellsPerChunk, *cellWork_, currentCells_, i);
    const CellGrowth growth = placed(app, i, cell);
    if (cell.measured && kept_)
        measured_.push_back({cell.name, cell.description, std::move(*cell.measured)});
    return growth;
}

CellGrowth DrawingsAhead::placed(App& app, int i, Cell& cell) {
    Surface& canvas = app.canvas;
    if (!sameDrawingLook(cellStart_.look, canvas.penState().look))
        return drawCell(app, i, cell.layout);
    growSurfaceAsCell(app, cell.growth);
    if (cell.growth.boxed) {
        canvas.picture().beginLayer(static_cast<std::uint64_t>(i));
        canvas.picture().placeRecorded(cells_.list[currentCells_].ops, cell.begin, cell.end);
        canvas.picture().endLayer();
        if (!cell.boxUnchanged)
            app.store.sizeList.replace(i, std::move(cell.box));
        const auto index = static_cast<size_t>(i);
        boxes_[index] = cell.parsedBox;
        placed_[index] = true;
    }
    restoreAfter(canvas, cell.after, cell.begin == cell.end);
    return cell.growth;
}

void DrawingsAhead::startLinks(App& app, const std::vector<DrawingId>& cellIds) {
    if (!cellWork_)
        return;
    cellWork_.reset();
    cellIds_ = &cellIds;
    // The names are looked up from the other threads as the index stands now.
    namer_->waitFor(0);
    namer_.reset();
    app.store.itemNamesVersion();
    if (dropper_) {
        dropper_->waitFor(0);
        dropper_.reset();
    }
    // The boxes read ahead, and the rest read here, are what hit testing reads.
    cells_.reset(0);
    const TextList& sizes = app.store.sizeList;
    const auto boxes = static_cast<size_t>(sizes.count());
    boxes_.resize(boxes);
    placed_.resize(boxes);
    for (size_t i = 0; i < boxes; ++i)
        if (!placed_[i])
            boxes_[i] = readBox(sizes.line(static_cast<int>(i)));
    placed_ = std::vector<bool>();
    takeDrawnCellBoxes(app, boxes_);
    linkStart_ = stateLeftOn(app.canvas, leaveAsLinkDrawingDoes);
    for (Worker& worker : workers_)
        worker.surface->setPenState(linkStart_);
    links_.reset(chunksFor(static_cast<size_t>(app.store.linkList.count()), kLinksPerChunk));
    currentLinks_ = kNoChunk;
    if (!links_.list.empty())
        linkWork_ = std::make_unique<ChunkedWork>(
            links_.list.size(), threads_ - 1, kChunksAhead * threads_,
            [this, &app](unsigned worker, size_t chunk) { drawLinks(app, worker, chunk); },
            // Each thread lets go of its metrics and what they learnt itself.
            [this](unsigned worker) { workers_[worker] = Worker(); });
    // Nothing reads the layouts while the links are drawn.
    if (kept_)
        keeper_ = std::make_unique<ChunkedWork>(
            1, 1, 1, [this](unsigned, size_t) { keepMeasuredLayouts(); });
}

void DrawingsAhead::keepMeasuredLayouts() {
    for (Measured& measured : measured_)
        kept_->keep(measured.name, measured.description, std::move(measured.layout));
    measured_ = std::vector<Measured>();
}

void DrawingsAhead::drawLinks(App& app, unsigned worker, size_t chunk) {
    Surface& canvas = *workers_[worker].surface;
    const Store& store = app.store;
    if (worker != 0)
        links_.releaseUsed();
    Chunk<Link>& out = links_.list[chunk];
    const size_t first = chunk * kLinksPerChunk;
    const size_t last =
        std::min(first + kLinksPerChunk, static_cast<size_t>(store.linkList.count()));
    out.items.resize(last - first);
    canvas.picture().recordInto(&out.ops);
    const auto boxOf = [&](int i) {
        return static_cast<size_t>(i) < boxes_.size() ? boxes_[static_cast<size_t>(i)] : Box{};
    };
    for (size_t j = first; j < last; ++j) {
        Link& link = out.items[j - first];
        link.ends = linkEndsOnThreads(app, static_cast<int>(j));
        link.sourceId = idAt(*cellIds_, link.ends.source);
        link.targetId = idAt(*cellIds_, link.ends.target);
        // A link to a cell that is gone is emptied in its turn.
        if (!link.ends.named || link.ends.source < 0 || link.ends.target < 0)
            continue;
        canvas.setPenState(linkStart_);
        link.begin = out.ops.size();
        drawLinkOn(canvas, boxOf(link.ends.source), boxOf(link.ends.target),
                   store.itemList.line(link.ends.source),
                   static_cast<int>(j) == app.state.selectedLink, link.box);
        link.end = out.ops.size();
        link.after = canvas.penState();
        link.drawn = true;
        link.boxUnchanged = keepIfUnchanged(store.linkSizeList, j, link.box);
    }
    canvas.picture().recordInto(nullptr);
}

std::optional<LinkEnds> DrawingsAhead::linkEnds(int j) {
    if (!linkWork_)
        return std::nullopt;
    return itemAt(links_, kLinksPerChunk, *linkWork_, currentLinks_, j).ends;
}

std::optional<std::pair<DrawingId, DrawingId>> DrawingsAhead::cellIdsOf(int j,
                                                                        const LinkEnds& ends) {
    if (!linkWork_)
        return std::nullopt;
    const Link& link = itemAt(links_, kLinksPerChunk, *linkWork_, currentLinks_, j);
    if (link.ends.source != ends.source || link.ends.target != ends.target)
        return std::nullopt;
    return std::pair{link.sourceId, link.targetId};
}

bool DrawingsAhead::placeLink(App& app, int j) {
    if (!linkWork_)
        return false;
    Link& link = itemAt(links_, kLinksPerChunk, *linkWork_, currentLinks_, j);
    Surface& canvas = app.canvas;
    if (!link.drawn || !sameDrawingLook(linkStart_.look, canvas.penState().look))
        return false;
    canvas.picture().placeRecorded(links_.list[currentLinks_].ops, link.begin, link.end);
    if (!link.boxUnchanged)
        app.store.linkSizeList.replace(j, std::move(link.box));
    restoreAfter(canvas, link.after, link.begin == link.end);
    return true;
}

void DrawingsAhead::finish() {
    if (keeper_) {
        keeper_->waitFor(0);
        keeper_.reset();
    }
    namer_.reset();
    dropper_.reset();
    cellWork_.reset();
    linkWork_.reset();
    cells_.reset(0);
    links_.reset(0);
    boxes_.clear();
    placed_.clear();
    measured_.clear();
    cellIds_ = nullptr;
    workers_.clear();
}

} // namespace virlo
