// The redraw cycle: clear, cells, links, cells again when doubleDraw is on, then the links
// whose cells are gone are removed.
#pragma once

namespace virlo {

struct App;

void redrawAll(App& app);

} // namespace virlo
