// "Ordne brettet": the board laid out by its links, with progress and "Avbryt" when it takes
// more than half a second; a cancelled layout changes nothing, a finished one is one undo step.
#pragma once

namespace virlo {

struct App;

void arrangeBoard(App& app);

} // namespace virlo
