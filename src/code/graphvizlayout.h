// A graph of boxes laid out with Graphviz's libraries: dot's layers, users above what they
// use, or sfdp with its overlaps removed for graphs too big for dot. One layout at a time in
// the process, since Graphviz keeps its state in globals.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace virlo {

struct BoxSize {
    float width = 0; // board units
    float height = 0;
};

struct BoxCorner {
    double left = 0; // board units, y growing downward
    double top = 0;
};

struct LayoutGraph {
    std::vector<BoxSize> boxes;
    std::vector<std::pair<int, int>> edges; // user → used, indices of boxes, each pair once
};

enum class LayoutEngine { Dot, Sfdp };

// The least room left between two boxes side by side and between two layers, board units.
inline constexpr float kBoxGap = 6;
inline constexpr float kLayerGap = 14;

struct GraphLayout {
    // The top-left corner of each box, the corners' least left and least top at 0; empty when
    // the layout failed.
    std::vector<BoxCorner> corners;
    std::string failure; // Norwegian, when it failed
};

// Waits while another layout runs.
GraphLayout layOutGraph(const LayoutGraph& graph, LayoutEngine engine);

} // namespace virlo
