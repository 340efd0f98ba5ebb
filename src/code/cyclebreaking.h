// The cycles of a graph broken as dot breaks them, before dot sees it: Graphviz 2.42's dot
// never frees what it allocates for the edges it turns round itself.
#pragma once

#include <utility>
#include <vector>

namespace virlo {

// The edges (from, to) with every one that closes a cycle turned round, found as dot finds
// them: a depth-first walk from each node in order, along its edges in order, turning each
// edge that leads back to a node on the walk's path. Each pair once, in the order given.
std::vector<std::pair<int, int>> acyclicEdges(int nodes,
                                              const std::vector<std::pair<int, int>>& edges);

} // namespace virlo
