#include "code/graphvizlayout.h"

#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>

#include "code/cyclebreaking.h"

#ifdef VIRLO_GRAPHVIZ_BUILTIN_LAYOUTS
extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_neato_layout_LTX_library;
}
#endif

namespace virlo {
namespace {

// A board unit is four points for Graphviz. Graphviz rounds a node's size to whole points, so
// every box goes in as a whole number of points, rounded up by at most a quarter unit: the
// size in inches it is given (points ÷ 72, written with all its digits) comes back as exactly
// those points, and a power of two brings its coordinates back to board units unrounded.
constexpr double kPointsPerBoardUnit = 4;
constexpr double kPointsPerInch = 72;

std::string numberForGraphviz(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

double wholePoints(float boardUnits) {
    return std::ceil(static_cast<double>(boardUnits) * kPointsPerBoardUnit);
}

std::string inches(double points) {
    return numberForGraphviz(points / kPointsPerInch);
}

std::string inchesOfBoardUnits(float boardUnits) {
    return inches(static_cast<double>(boardUnits) * kPointsPerBoardUnit);
}

// Graphviz's interface predates const; it copies every text it is given.
char* text(const char* s) {
    return const_cast<char*>(s);
}
char* text(const std::string& s) {
    return const_cast<char*>(s.c_str());
}

// Graphviz is not re-entrant: its layouts share globals, its messages a single handler.
std::mutex& graphvizMutex() {
    static std::mutex* mutex = new std::mutex; // outlives a layout still running at exit
    return *mutex;
}

// What Graphviz says while a layout runs, instead of on standard error.
std::string* graphvizMessages = nullptr;
int keepMessage(char* message) {
    if (graphvizMessages && message)
        graphvizMessages->append(message);
    return 0;
}

GVC_t* newContext() {
#ifdef VIRLO_GRAPHVIZ_BUILTIN_LAYOUTS
    // The layouts linked in, so that the program does not depend on the plugin list the
    // graphviz package writes when it is installed.
    static const lt_symlist_t builtins[] = {
        {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
        {"gvplugin_neato_layout_LTX_library", &gvplugin_neato_layout_LTX_library},
        {nullptr, nullptr}};
    return gvContextPlugins(builtins, 0);
#else
    return gvContext();
#endif
}

void setGraphAttributes(Agraph_t* g, LayoutEngine engine) {
    agattr(g, AGRAPH, text("splines"), text("none")); // only the nodes' places are read
    if (engine == LayoutEngine::Dot) {
        agattr(g, AGRAPH, text("rankdir"), text("TB"));
        agattr(g, AGRAPH, text("nodesep"), text(inchesOfBoardUnits(kBoxGap)));
        agattr(g, AGRAPH, text("ranksep"), text(inchesOfBoardUnits(kLayerGap)));
        // Code's links are long and many: left to itself, dot spends minutes placing the
        // points its long edges bend at, and ordering the layers, for little gain. Its first
        // feasible placement already keeps every box apart and every layer in its place.
        agattr(g, AGRAPH, text("nslimit"), text("0.2"));
        agattr(g, AGRAPH, text("mclimit"), text("0.05"));
        agattr(g, AGRAPH, text("remincross"), text("false"));
    } else {
        agattr(g, AGRAPH, text("overlap"), text("prism"));
        // Added to each box on every side when overlaps are removed.
        const double margin = static_cast<double>(kBoxGap) / 2 * kPointsPerBoardUnit;
        agattr(g, AGRAPH, text("sep"), text("+" + numberForGraphviz(margin)));
    }
}

std::vector<Agnode_t*> addNodes(Agraph_t* g, const std::vector<BoxSize>& boxes) {
    agattr(g, AGNODE, text("shape"), text("box"));
    agattr(g, AGNODE, text("fixedsize"), text("true"));
    agattr(g, AGNODE, text("label"), text(""));
    Agsym_t* width = agattr(g, AGNODE, text("width"), text("1"));
    Agsym_t* height = agattr(g, AGNODE, text("height"), text("1"));
    std::vector<Agnode_t*> nodes;
    nodes.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        Agnode_t* n = agnode(g, text("n" + std::to_string(i)), 1);
        agxset(n, width, text(inches(wholePoints(boxes[i].width))));
        agxset(n, height, text(inches(wholePoints(boxes[i].height))));
        nodes.push_back(n);
    }
    return nodes;
}

// Graphviz gives centres in points with y growing upward; the board wants top-left corners
// in board units with y growing downward, for either engine alike.
std::vector<BoxCorner> cornersOf(const std::vector<Agnode_t*>& nodes,
                                 const std::vector<BoxSize>& boxes) {
    std::vector<BoxCorner> corners;
    corners.reserve(nodes.size());
    double least[2] = {std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity()};
    for (size_t i = 0; i < nodes.size(); ++i) {
        const pointf centre = ND_coord(nodes[i]);
        const double left = centre.x - wholePoints(boxes[i].width) / 2;
        const double top = -centre.y - wholePoints(boxes[i].height) / 2;
        corners.push_back({left / kPointsPerBoardUnit, top / kPointsPerBoardUnit});
        least[0] = std::min(least[0], corners.back().left);
        least[1] = std::min(least[1], corners.back().top);
    }
    for (BoxCorner& c : corners) {
        c.left -= least[0];
        c.top -= least[1];
    }
    return corners;
}

const char* engineName(LayoutEngine engine) {
    return engine == LayoutEngine::Dot ? "dot" : "sfdp";
}

std::string failureText(LayoutEngine engine, std::string messages) {
    while (!messages.empty() && std::isspace(static_cast<unsigned char>(messages.back())))
        messages.pop_back();
    std::string failure =
        std::string("Graphviz la ikke ut grafen med «") + engineName(engine) + "»";
    return failure + (messages.empty() ? "." : " (" + messages + ").");
}

} // namespace

GraphLayout layOutGraph(const LayoutGraph& graph, LayoutEngine engine) {
    GraphLayout result;
    if (graph.boxes.empty())
        return result;
    const std::lock_guard lock(graphvizMutex());
    std::string messages;
    graphvizMessages = &messages;
    const agusererrf previousHandler = agseterrf(keepMessage);

    GVC_t* gvc = newContext();
    Agraph_t* g = gvc ? agopen(text("board"), Agdirected, nullptr) : nullptr;
    if (g) {
        setGraphAttributes(g, engine);
        const std::vector<Agnode_t*> nodes = addNodes(g, graph.boxes);
        // dot would turn the same edges round itself, and lose what it allocates for them.
        const std::vector<std::pair<int, int>> edges =
            engine == LayoutEngine::Dot
                ? acyclicEdges(static_cast<int>(graph.boxes.size()), graph.edges)
                : graph.edges;
        for (const auto& [from, to] : edges)
            agedge(g, nodes[static_cast<size_t>(from)], nodes[static_cast<size_t>(to)], nullptr, 1);
        if (gvLayout(gvc, g, engineName(engine)) == 0) {
            result.corners = cornersOf(nodes, graph.boxes);
            gvFreeLayout(gvc, g);
        }
        agclose(g);
    }
    if (gvc)
        gvFreeContext(gvc);

    agseterrf(previousHandler);
    graphvizMessages = nullptr;
    if (result.corners.empty())
        result.failure = failureText(engine, std::move(messages));
    return result;
}

} // namespace virlo
