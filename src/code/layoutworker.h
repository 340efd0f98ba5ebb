// A Graphviz layout on a thread of its own, which owns everything it reads, so that the caller
// can keep its windows alive meanwhile and walk away from a layout no longer wanted.
#pragma once

#include <functional>
#include <optional>

#include "code/graphvizlayout.h"

namespace virlo {

// Asked every few hundredths of a second while the layout runs, with the seconds it has run;
// false drops the layout (it finishes in the background) and gives nullopt.
using StillWanted = std::function<bool(double seconds)>;

std::optional<GraphLayout> layOutOnWorker(LayoutGraph graph, LayoutEngine engine,
                                          const StillWanted& stillWanted);

} // namespace virlo
