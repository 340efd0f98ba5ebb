#include "board/links.h"

#include "app/app.h"

namespace virlo {

int linkDirection(float, float, float, float) { return 0; }
void drawLinks(App&, int) {}
void purgeEmptyLinks(App&) {}

} // namespace virlo
