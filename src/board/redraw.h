// The redraw cycle: clear, cells, links, cells again when doubleDraw is on, then the links
// whose cells are gone are removed.
#pragma once

namespace virlo {

struct App;

void redrawAll(App& app);

// Whether a redraw reuses the operations of the last one's unchanged drawings (the default).
// Off, everything is drawn afresh; the picture and the box records are the same either way.
void setDrawingReuse(App& app, bool on);

// How a redraw that reuses nothing draws ahead: on threads in all (0: as many as this process
// may run at once, at most eight; 1: none), for boards of at least fromCells cells (1,000 by
// default). The picture and the box records are the same either way.
void setDrawingAhead(App& app, unsigned threads, int fromCells);

} // namespace virlo
