#include "code/boardarrangement.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "board/cell.h"
#include "board/history.h"
#include "board/redraw/redraw.h"
#include "code/graphvizlayout.h"
#include "code/layerfolding.h"
#include "code/layoutworker.h"
#include "code/loosecells.h"
#include "core/codec.h"
#include "core/numbers.h"

namespace virlo {
namespace {

// The progress in thousandths: measuring the cells, then Graphviz's layout (which tells
// nothing while it runs, so the bar follows an estimate of its time), then setting the rows.
constexpr std::int64_t kProgressTotal = 1000;
constexpr std::int64_t kMeasured = 100;
constexpr std::int64_t kLaidOut = 950;

// How often measuring stops to ask whether the layout is still wanted.
constexpr int kCellsBetweenQuestions = 256;

// The laid-out cells' top-left box corner lands here, so that their positions start at 10 as
// those of a compressed board do.
constexpr double kBoardMargin = 9;

// What the layout works on: the box of every cell with a name, the links between them as
// edges, and which cells have none.
struct Arrangement {
    std::vector<BoxSize> boxes; // per line of itemList; none for a cell without a name
    std::vector<int> linkedCells;
    LayoutGraph graph; // of linkedCells, in that order
    std::vector<int> looseCells;
};

class Progress {
public:
    explicit Progress(const ArrangeOptions& options) : options_(options) {}
    // False once the caller no longer wants the layout.
    bool at(std::int64_t done) {
        if (options_.progress)
            options_.progress(done, kProgressTotal);
        return !(options_.cancelled && options_.cancelled());
    }

private:
    const ArrangeOptions& options_;
};

// The box a cell's drawing gives it, drawn at the corner of a scratch surface.
BoxSize drawnBoxSize(Surface& scratch, const State& zoomOne, std::string_view record) {
    CellFields cell = cellFieldsOf(record);
    cell.x = 0;
    cell.y = 0;
    std::string box;
    const CellGrowth growth = drawCellOn(scratch, zoomOne, cell, nullptr, false, 0, box);
    scratch.clear();
    // The box runs from one unit before the corner to growth's far corner.
    return {growth.right + 1, growth.bottom + 1};
}

bool hasName(const App& app, int i) {
    return !tagValueIn(app.store.itemList.line(i), "methodName").empty();
}

// Every named cell's box as the board draws it at zoom 1, whatever the zoom now; measured
// afresh, since the kept boxes are those of the current zoom, or placeholders.
bool measureBoxes(const App& app, Progress& progress, Arrangement& arrangement) {
    const TextList& items = app.store.itemList;
    State zoomOne = app.state;
    zoomOne.zoomFactor = 1;
    Surface scratch(app.canvas.metrics());
    scratch.setFontName(app.canvas.fontName());
    const float zoom = app.state.zoomFactor > 0 ? app.state.zoomFactor : 1;
    scratch.setWidth(app.canvas.unitLength() / zoom);
    scratch.setScale(1, 1);
    arrangement.boxes.resize(static_cast<size_t>(items.count()));
    for (int i = 0; i < items.count(); ++i) {
        if (i % kCellsBetweenQuestions == 0 && !progress.at(kMeasured * i / items.count()))
            return false;
        if (hasName(app, i))
            arrangement.boxes[static_cast<size_t>(i)] =
                drawnBoxSize(scratch, zoomOne, items.line(i));
    }
    return true;
}

// The links as edges user → used between named cells, each pair once, without self-links and
// without links naming a cell that is not there; then which named cells are left without.
void findEdges(const App& app, Arrangement& arrangement) {
    const Store& store = app.store;
    std::vector<std::pair<int, int>> links;
    for (int j = 0; j < store.linkList.count(); ++j) {
        const std::string& link = store.linkList.line(j);
        const int user = store.lastItemIndexNamed(getTagValue(link, "linkSource"));
        const int used = store.lastItemIndexNamed(getTagValue(link, "linkTarget"));
        if (user >= 0 && used >= 0 && user != used && hasName(app, user) && hasName(app, used))
            links.emplace_back(user, used);
    }
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());

    std::vector<int> node(static_cast<size_t>(store.itemList.count()), -1);
    for (const auto& [user, used] : links)
        node[static_cast<size_t>(user)] = node[static_cast<size_t>(used)] = 0;
    for (int i = 0; i < store.itemList.count(); ++i) {
        if (node[static_cast<size_t>(i)] == 0) {
            node[static_cast<size_t>(i)] = static_cast<int>(arrangement.linkedCells.size());
            arrangement.linkedCells.push_back(i);
            arrangement.graph.boxes.push_back(arrangement.boxes[static_cast<size_t>(i)]);
        } else if (hasName(app, i)) {
            arrangement.looseCells.push_back(i);
        }
    }
    for (const auto& [user, used] : links)
        arrangement.graph.edges.emplace_back(node[static_cast<size_t>(user)],
                                             node[static_cast<size_t>(used)]);
}

// Graphviz's seconds on plans shaped like code, fitted to bench/code/layoutbench.cpp's table;
// for the bar only.
double expectedSeconds(LayoutEngine engine, size_t nodes) {
    const double n = static_cast<double>(nodes);
    return engine == LayoutEngine::Dot ? 1e-7 * std::pow(n, 2.3) + 0.05
                                       : 2.35e-6 * std::pow(n, 1.9) + 0.05;
}

std::int64_t estimatedProgress(double seconds, double expected) {
    const double share = 1 - std::exp(-seconds / expected);
    return kMeasured + static_cast<std::int64_t>(static_cast<double>(kLaidOut - kMeasured) * share);
}

// The far corner of the boxes at the corners, both 0 when there are none.
BoxCorner farCorner(const std::vector<BoxCorner>& corners, const std::vector<BoxSize>& boxes) {
    BoxCorner far;
    for (size_t k = 0; k < corners.size(); ++k) {
        far.left = std::max(far.left, corners[k].left + boxes[k].width);
        far.top = std::max(far.top, corners[k].top + boxes[k].height);
    }
    return far;
}

// A cell's position from its box's top-left corner: the box begins one unit before it. Whole
// units, as the board draws a cell at its position rounded.
CellPosition positionOfBox(double left, double top) {
    return {narrowToFloat(std::nearbyint(kBoardMargin + left + 1)),
            narrowToFloat(std::nearbyint(kBoardMargin + top + 1))};
}

// The linked cells' box corners as Graphviz lays them out, dot's wide layers folded; nullopt
// when cancelled or failed (said in options.failure).
std::optional<std::vector<BoxCorner>>
laidOutBlock(const LayoutGraph& graph, const ArrangeOptions& options, Progress& progress) {
    const size_t nodes = graph.boxes.size();
    const LayoutEngine engine = nodes > static_cast<size_t>(std::max(options.dotNodeLimit, 0))
                                    ? LayoutEngine::Sfdp
                                    : LayoutEngine::Dot;
    const double expected = expectedSeconds(engine, nodes);
    const std::optional<GraphLayout> layout = layOutOnWorker(graph, engine, [&](double seconds) {
        return progress.at(estimatedProgress(seconds, expected));
    });
    if (!layout)
        return std::nullopt;
    if (layout->corners.empty()) {
        if (options.failure)
            *options.failure = layout->failure;
        return std::nullopt;
    }
    if (engine == LayoutEngine::Sfdp)
        return layout->corners;
    return foldedLayers(layout->corners, graph.boxes, foldedLayerWidth(graph.boxes));
}

// The cells without links in rows beside the block whose far corner is given, or from the
// corner when nothing is linked: rows about as wide as the block is high, never so narrow
// that many cells make a thin column, which a square block avoids.
void placeLooseCells(const Arrangement& arrangement, const BoxCorner& block,
                     std::vector<CellPosition>& positions) {
    std::vector<BoxSize> looseBoxes;
    for (int i : arrangement.looseCells)
        looseBoxes.push_back(arrangement.boxes[static_cast<size_t>(i)]);
    const double rowWidth = std::max(block.top, squareRowWidth(looseBoxes));
    const double besideBlock = arrangement.linkedCells.empty() ? 0 : block.left + kLayerGap;
    const std::vector<BoxCorner> rows = boxesInRows(looseBoxes, rowWidth);
    for (size_t k = 0; k < rows.size(); ++k)
        positions[static_cast<size_t>(arrangement.looseCells[k])] =
            positionOfBox(besideBlock + rows[k].left, rows[k].top);
}

} // namespace

std::optional<std::vector<CellPosition>> arrangedPositions(const App& app,
                                                           const ArrangeOptions& options) {
    Progress progress(options);
    Arrangement arrangement;
    if (!measureBoxes(app, progress, arrangement))
        return std::nullopt;
    findEdges(app, arrangement);

    const TextList& items = app.store.itemList;
    std::vector<CellPosition> positions;
    positions.reserve(static_cast<size_t>(items.count()));
    for (int i = 0; i < items.count(); ++i)
        positions.push_back({numberFloat(getTagValue(items.line(i), "positionX")),
                             numberFloat(getTagValue(items.line(i), "positionY"))});

    BoxCorner block;
    if (!arrangement.linkedCells.empty()) {
        const std::optional<std::vector<BoxCorner>> corners =
            laidOutBlock(arrangement.graph, options, progress);
        if (!corners)
            return std::nullopt;
        for (size_t k = 0; k < corners->size(); ++k)
            positions[static_cast<size_t>(arrangement.linkedCells[k])] =
                positionOfBox((*corners)[k].left, (*corners)[k].top);
        block = farCorner(*corners, arrangement.graph.boxes);
    }
    if (!progress.at(kLaidOut))
        return std::nullopt;
    placeLooseCells(arrangement, block, positions);
    progress.at(kProgressTotal);
    return positions;
}

void placeCells(App& app, const std::vector<CellPosition>& positions) {
    const UserAction action(app);
    TextList& items = app.store.itemList;
    const int count = std::min(items.count(), static_cast<int>(positions.size()));
    bool moved = false;
    float farX = 0;
    float farY = 0;
    for (int i = 0; i < count; ++i) {
        const CellPosition& p = positions[static_cast<size_t>(i)];
        const std::string& item = items.line(i);
        std::string placed = item;
        // A position that reads as the one wanted keeps its text, however it is written.
        if (numberFloat(getTagValue(item, "positionX")) != p.x)
            placed = setTagValue(placed, "positionX", numberText(p.x));
        if (numberFloat(getTagValue(item, "positionY")) != p.y)
            placed = setTagValue(placed, "positionY", numberText(p.y));
        if (placed != item) {
            items.replace(i, std::move(placed));
            moved = true;
        }
        farX = std::max(farX, p.x);
        farY = std::max(farY, p.y);
    }
    if (moved)
        app.state.markModified();

    // The view goes back to the corner, where the arrangement begins, and the board takes the
    // arrangement's size, with the widest a cell can be as the margin, as compressing does;
    // drawing grows it past any cell beyond.
    Surface& canvas = app.canvas;
    canvas.setLeft(0);
    canvas.setTop(0);
    const float margin = app.state.maximumCellWidth;
    canvas.setWidth((farX + margin) * canvas.unitLength());
    canvas.setHeight((farY + margin) * canvas.unitLength());
    redrawAll(app);
}

} // namespace virlo
