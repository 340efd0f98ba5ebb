#include "code/cyclebreaking.h"

#include <cstddef>
#include <set>

namespace virlo {

std::vector<std::pair<int, int>> acyclicEdges(int nodes,
                                              const std::vector<std::pair<int, int>>& edges) {
    const auto n = static_cast<size_t>(nodes);
    // Each node's edges, as indices into edges, in their order.
    std::vector<size_t> firstEdge(n + 1, 0);
    for (const auto& [from, to] : edges)
        ++firstEdge[static_cast<size_t>(from) + 1];
    for (size_t v = 0; v < n; ++v)
        firstEdge[v + 1] += firstEdge[v];
    std::vector<size_t> edgesOut(edges.size());
    std::vector<size_t> filled(firstEdge.begin(), firstEdge.end() - 1);
    for (size_t e = 0; e < edges.size(); ++e)
        edgesOut[filled[static_cast<size_t>(edges[e].first)]++] = e;

    enum class Walk { NotYet, OnPath, Done };
    std::vector<Walk> walk(n, Walk::NotYet);
    std::vector<bool> turned(edges.size(), false);
    // The path of the walk: each node with the next of its edges to follow. Kept by hand, as
    // a chain of calls may be as long as the graph.
    std::vector<std::pair<size_t, size_t>> path;
    for (size_t start = 0; start < n; ++start) {
        if (walk[start] != Walk::NotYet)
            continue;
        walk[start] = Walk::OnPath;
        path.emplace_back(start, firstEdge[start]);
        while (!path.empty()) {
            auto& [v, next] = path.back();
            if (next == firstEdge[v + 1]) {
                walk[v] = Walk::Done;
                path.pop_back();
                continue;
            }
            const size_t e = edgesOut[next++];
            const auto to = static_cast<size_t>(edges[e].second);
            if (walk[to] == Walk::OnPath) {
                turned[e] = true;
            } else if (walk[to] == Walk::NotYet) {
                walk[to] = Walk::OnPath;
                path.emplace_back(to, firstEdge[to]);
            }
        }
    }

    std::vector<std::pair<int, int>> acyclic;
    std::set<std::pair<int, int>> seen;
    for (size_t e = 0; e < edges.size(); ++e) {
        const auto [from, to] = edges[e];
        const std::pair<int, int> edge = turned[e] ? std::pair(to, from) : std::pair(from, to);
        if (seen.insert(edge).second)
            acyclic.push_back(edge);
    }
    return acyclic;
}

} // namespace virlo
