/*
 * Runs one redraw of the board and gives the rest of the program its access to the engine behind
 * it. Each App holds one engine, made on first use, and the functions here all reach the options,
 * kept layouts, parsed boxes and drawing memory through it. A redraw passes cells and then links
 * through the memory, which moves old drawings back or makes new ones, and drops emptied links
 * only after the last drawing.
 */
#include "board/redraw/redraw.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "app/app.h"
#include "app/openprogress.h"
#include "board/cell.h"
#include "board/celllayout.h"
#include "board/links.h"
#include "board/redraw/engine.h"
#include "board/redraw/measuring.h"

namespace virlo {

RedrawEngine& redrawEngine(const App& app) {
    // Even a reader holding a const App may be the one that makes the engine.
    if (!app.redrawEngine)
        app.redrawEngine = std::make_shared<RedrawEngine>();
    return *app.redrawEngine;
}

const RedrawOptions& redrawOptions(const App& app) {
    return redrawEngine(app).options;
}

void setRedrawOptions(App& app, const RedrawOptions& options) {
    RedrawEngine& engine = redrawEngine(app);
    // Both switches are compared with the old options, so those are overwritten only afterwards;
    // setting equal options drops nothing kept.
    if (options.keepLayouts != engine.options.keepLayouts)
        engine.dropLayouts();
    if (options.reuseDrawings != engine.options.reuseDrawings)
        engine.memory.setOn(options.reuseDrawings);
    engine.options = options;
    app.canvas.picture().setCoveringLayers(options.coverLayers);
}

const CellLayout* keptCellLayout(App& app, std::string_view name, std::string_view description) {
    CellLayouts* layouts = redrawEngine(app).keptLayouts();
    if (!layouts)
        return nullptr;
    // Pruning goes before the look-up, so this call cannot drop the layout it returns.
    layouts->prune(static_cast<size_t>(app.store.itemList.count()));
    if (const CellLayout* kept = layouts->find(cellLayoutContext(app), name, description))
        return kept;
    std::optional<CellLayout> measured =
        measureCellLayout(app.canvas, app.state, name, description);
    // Null also when measuring yields no layout; nothing is kept then, and the next call measures
    // again.
    return measured ? &layouts->keep(name, description, std::move(*measured)) : nullptr;
}

void measureCellLayouts(App& app) {
    RedrawEngine& engine = redrawEngine(app);
    measureLayoutsAhead(app, engine.keptLayouts(), engine.options);
}

size_t keptLayoutCount(const App& app) {
    const CellLayouts* layouts = redrawEngine(app).keptLayouts();
    return layouts ? layouts->size() : 0;
}

ParsedBoxes& parsedCellBoxes(const App& app) {
    return redrawEngine(app).cellBoxes;
}

ParsedBoxes& parsedLinkBoxes(const App& app) {
    return redrawEngine(app).linkBoxes;
}

void redrawAll(App& app) {
    Surface& canvas = app.canvas;
    State& s = app.state;
    RedrawEngine& engine = redrawEngine(app);
    RedrawMemory& memory = engine.memory;
    // Cell outlines thicken with the zoom: 1 pixel at 1.0, 2 at 1.5 and 2.0, 3 at 2.5 and 3.0.
    canvas.setPenWidth(static_cast<int>(std::lround(s.zoomFactor + 0.1)));
    // Settles whether threads draw the cells ahead; they measure as they go, so the layouts are
    // measured beforehand only otherwise.
    memory.begin(app, engine.options, engine.keptLayouts());
    if (!memory.drawingAhead())
        measureLayoutsAhead(app, engine.keptLayouts(), engine.options);
    const int cells = app.store.itemList.count();
    OpenStepCounter drawn(app, OpenStep::Drawing,
                          cells * (s.doubleDraw ? 2 : 1) + app.store.linkList.count());
    for (int i = 0; i < cells; ++i, drawn.count())
        memory.drawCellReusing(app, i, 0);
    // The links need the drawing id of every cell, complete only once the first pass is over.
    memory.cellsDrawn(app);
    // Links emptied on the way keep their place until the purge below.
    const int links = app.store.linkList.count();
    for (int j = 0; j < links; ++j, drawn.count())
        memory.drawLinkReusing(app, j);
    memory.linksDrawn();
    if (s.doubleDraw) {
        // Cells painted over the lines and dots, so a solid fill hides what lies beneath.
        const int again = app.store.itemList.count();
        for (int i = 0; i < again; ++i, drawn.count())
            memory.drawCellReusing(app, i, 1);
    }
    purgeEmptyLinks(app);
    memory.end(app);

    // A selection past the end of its list would make the next command act on nothing.
    if (s.selectedLink >= app.store.linkList.count())
        s.selectedLink = -1;
    if (s.selectedCell >= app.store.itemList.count())
        s.selectedCell = -1;
    std::vector<int>& also = s.alsoSelectedCells;
    // Needs the list in ascending order: with 5 cells, 1, 4, 5, 7 becomes 1, 4.
    also.erase(std::lower_bound(also.begin(), also.end(), app.store.itemList.count()), also.end());
}

} // namespace virlo
