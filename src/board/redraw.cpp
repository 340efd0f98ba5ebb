#include "board/redraw.h"

#include "app/app.h"

namespace virlo {

void redrawAll(App&) {}

} // namespace virlo
