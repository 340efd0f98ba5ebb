#include "code/boardarrangement.h"

namespace virlo {

std::optional<std::vector<CellPosition>> arrangedPositions(const App&, const ArrangeOptions&) {
    return std::nullopt; // TODO(layout)
}

void placeCells(App&, const std::vector<CellPosition>&) {} // TODO(layout)

} // namespace virlo
