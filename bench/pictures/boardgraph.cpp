#include "boardgraph.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "board/cell.h"
#include "board/celllayout.h"
#include "board/hittest.h"
#include "board/links.h"
#include "board/parsedboxes.h"
#include "board/redraw/redraw.h"
#include "platform/qt/surfacepainter.h"
#include "platform/qt/xmltext.h"

namespace virlo {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;
// The board's dot at a link's target has a radius of one board unit.
constexpr double kLinkDotRadius = 1;

// From board units to the graph's points: x rightwards from the frame's left edge, y upwards
// from its bottom edge, as Graphviz has it.
struct GraphPlace {
    double pointsPerUnit;
    double left, top, height; // the frame, in points

    double x(double u) const { return u * pointsPerUnit - left; }
    double y(double v) const { return height - (v * pointsPerUnit - top); }
};

// Points to a hundredth, a hundredth of a pixel or so.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Graphviz takes a node's size in inches: a length in points, to as fine a step.
std::string inches(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", points / 72);
    return text;
}

// A quoted string of the dot language.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string colourName(std::int32_t bgr) {
    return toQColor(bgr).name().toStdString();
}

// The lines of one text, each left-aligned, in a font of its own size.
void appendLines(std::string& out, std::string_view text, std::span<const PrintedLine> lines,
                 float points, bool bold) {
    if (lines.empty())
        return;
    out += "<FONT POINT-SIZE=\"" + number(points) + "\">";
    for (const PrintedLine& line : lines) {
        out += bold ? "<B>" : "";
        // An HTML-like label is XML to Graphviz.
        appendXmlText(out, text.substr(line.begin, line.end - line.begin));
        out += bold ? "</B>" : "";
        out += "<BR ALIGN=\"LEFT\"/>";
    }
    out += "</FONT>";
}

// The name in bold and the summary below it, wrapped where the board wraps them.
std::string cellLabel(App& app, const CellFields& cell) {
    const CellLayout* kept = keptCellLayout(app, cell.name, cell.description);
    const CellLayout layout =
        kept ? *kept
             : measureCellLayout(app.canvas, app.state, cell.name, cell.description)
                   .value_or(CellLayout());
    const State& s = app.state;
    std::string label = "<";
    appendLines(label, cell.name, layout.nameLines(), s.nameFontSize * s.zoomFactor, true);
    appendLines(label, cell.description, layout.descriptionLines(), s.infoFontSize * s.zoomFactor,
                false);
    return label + ">";
}

// Graphviz cannot hatch a box: a hatched cell is filled with its colour, and a transparent one
// (pattern 1) shows the background.
std::string cellStyle(const CellFields& cell) {
    if (cell.pattern == 1)
        return "style=\"\"";
    return "fillcolor=\"" + colourName(cell.color) + "\"";
}

// A board point as a pair of the graph's coordinates.
std::string point(const GraphPlace& place, float u, float v) {
    return number(place.x(u)) + ',' + number(place.y(v));
}

void writeCell(App& app, const GraphPlace& place, int i, std::ostream& out) {
    const CellFields cell = cellFieldsOf(app.store.itemList.line(i));
    if (cell.name.empty())
        return; // drawn as nothing on the board
    const Box box = drawnCellBox(app, i);
    const double width = (box.x2 - box.x1) * place.pointsPerUnit;
    const double height = (box.y2 - box.y1) * place.pointsPerUnit;
    out << 'c' << i << " [pos=\"" << point(place, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2)
        << "\" width=" << inches(width) << " height=" << inches(height) << ' ' << cellStyle(cell)
        << " label=" << cellLabel(app, cell) << "]\n";
}

// The line the board draws from the side of one cell to the side of the other, as a straight
// spline between the cells.
void writeLink(App& app, const GraphPlace& place, int j, const Box& line, std::ostream& out) {
    const LinkEnds ends = linkEnds(app, j);
    if (ends.source < 0 || ends.target < 0)
        return;
    const std::string from = point(place, line.x1, line.y1);
    const std::string to = point(place, line.x2, line.y2);
    out << 'c' << ends.source << " -> c" << ends.target << " [pos=\"" << from << ' ' << from << ' '
        << to << ' ' << to << "\"]\n";
}

// The dot the board draws at a link's target, in the using cell's colour, with the link's dashed
// pen. A node of its own, as Graphviz's own dot arrowhead has neither its size nor its place.
void writeLinkDot(App& app, const GraphPlace& place, int j, const Box& line, std::ostream& out) {
    const LinkEnds ends = linkEnds(app, j);
    if (ends.source < 0 || ends.target < 0)
        return;
    const CellFields source = cellFieldsOf(app.store.itemList.line(ends.source));
    out << 'd' << j << " [pos=\"" << point(place, line.x2, line.y2) << "\" "
        << (source.pattern == 1 ? "style=dashed" : "style=\"filled,dashed\" " + cellStyle(source))
        << "]\n";
}

} // namespace

void writeBoardGraph(App& app, const PictureFrame& frame, std::ostream& out) {
    const double pointsPerPixel = kPointsPerMm / frame.pixelsPerMm;
    const double width = static_cast<double>(frame.width) * pointsPerPixel;
    const double height = static_cast<double>(frame.height) * pointsPerPixel;
    const GraphPlace place{app.canvas.unitLength() * kPointsPerMm,
                           static_cast<double>(frame.left) * pointsPerPixel,
                           static_cast<double>(frame.top) * pointsPerPixel, height};
    const State& s = app.state;
    const char* background = frame.background == PictureBackground::None    ? "transparent"
                             : frame.background == PictureBackground::White ? "white"
                                                                            : nullptr;
    out << "digraph virlo {\n"
        << "graph [pad=0 bgcolor=\""
        << (background ? background : colourName(app.canvas.backgroundColor()))
        << '"'
        // Every edge first, so the order of the nodes alone decides what lies on top.
        << " outputorder=edgesfirst]\n"
        << "node [shape=box style=filled fixedsize=true margin=0 penwidth=1 labelloc=t "
           "fontname="
        << quoted(app.canvas.fontName()) << "]\n"
        << "edge [style=dashed dir=none penwidth=1]\n";
    // Graphviz sizes the picture to what it holds: two invisible points at the frame's corners
    // make it the frame.
    out << "corner0 [pos=\"0,0\" shape=point width=0 height=0 style=invis label=\"\"]\n"
        << "corner1 [pos=\"" << number(width) << ',' << number(height)
        << "\" shape=point width=0 height=0 style=invis label=\"\"]\n";
    const std::vector<Box>& lines = parsedLinkBoxes(app).of(app.store.linkSizeList);
    const int links = std::min(app.store.linkList.count(), static_cast<int>(lines.size()));
    const auto writeDots = [&] {
        const std::string diameter = inches(2 * kLinkDotRadius * place.pointsPerUnit);
        // In a subgraph of their own, so the cells keep the graph's node defaults.
        out << "{\nnode [shape=circle width=" << diameter << " height=" << diameter
            << " label=\"\"]\n";
        for (int j = 0; j < links; ++j)
            writeLinkDot(app, place, j, lines[static_cast<size_t>(j)], out);
        out << "}\n";
    };
    // The board draws the cells, then each link's line and dot, then, drawing twice, the cells
    // again over them.
    if (s.doubleDraw)
        writeDots();
    for (int i = 0; i < app.store.itemList.count(); ++i)
        writeCell(app, place, i, out);
    if (!s.doubleDraw)
        writeDots();
    for (int j = 0; j < links; ++j)
        writeLink(app, place, j, lines[static_cast<size_t>(j)], out);
    out << "}\n";
}

} // namespace virlo
