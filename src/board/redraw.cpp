#include "board/redraw.h"

#include <cmath>
#include <memory>

#include "app/app.h"
#include "app/openprogress.h"
#include "board/cell.h"
#include "board/links.h"
#include "board/redrawmemory.h"

namespace virlo {

namespace {

RedrawMemory& redrawMemory(App& app) {
    if (!app.redrawMemory)
        app.redrawMemory = std::make_shared<RedrawMemory>();
    return *app.redrawMemory;
}

} // namespace

void setDrawingReuse(App& app, bool on) {
    redrawMemory(app).setOn(on);
}

void setDrawingAhead(App& app, unsigned threads, int fromCells) {
    redrawMemory(app).setThreads(threads, fromCells);
}

void redrawAll(App& app) {
    Surface& canvas = app.canvas;
    State& s = app.state;
    RedrawMemory& memory = redrawMemory(app);
    // Cell outlines thicken with the zoom: 1 pixel at 1.0, 2 at 1.5 and 2.0, 3 at 2.5 and 3.0.
    canvas.setPenWidth(static_cast<int>(std::lround(s.zoomFactor + 0.1)));
    memory.begin(app);
    if (!memory.drawingAhead())
        measureCellLayoutsAhead(app);
    const int cells = app.store.itemList.count();
    OpenStepCounter drawn(app, OpenStep::Drawing,
                          cells * (s.doubleDraw ? 2 : 1) + app.store.linkList.count());
    for (int i = 0; i < cells; ++i, drawn.count())
        memory.drawCell(app, i, 0);
    memory.cellsDrawn(app);
    // Links emptied on the way keep their place until the purge below.
    const int links = app.store.linkList.count();
    for (int j = 0; j < links; ++j, drawn.count())
        memory.drawLink(app, j);
    memory.linksDrawn();
    if (s.doubleDraw) {
        // Cells painted over the lines and dots, so a solid fill hides what lies beneath.
        const int again = app.store.itemList.count();
        for (int i = 0; i < again; ++i, drawn.count())
            memory.drawCell(app, i, 1);
    }
    purgeEmptyLinks(app);
    memory.end(app);

    // A selection past the end of its list would make the next command act on nothing.
    if (s.selectedLink >= app.store.linkList.count())
        s.selectedLink = -1;
    if (s.selectedCell >= app.store.itemList.count())
        s.selectedCell = -1;
}

} // namespace virlo
