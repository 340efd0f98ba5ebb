#include "board/cell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/openprogress.h"
#include "board/celllayout.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "platform/chunkedwork.h"

namespace virlo {
namespace {

bool isBreak(char c) {
    return c == ' ' || c == '.' || c == ',';
}

// The tokens of text in order, each ending with its break character; the last one is what
// follows the last break (possibly empty).
std::vector<std::string_view> tokensOf(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isBreak(text[i])) {
            tokens.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    tokens.push_back(text.substr(start));
    return tokens;
}

// One unit outside the text; kept inside the 32-bit range for positions read from odd files.
int outside(std::int32_t v) {
    return v == std::numeric_limits<std::int32_t>::min() ? v : v - 1;
}

void setNameFont(Surface& canvas, const State& s) {
    canvas.setBold(true);
    canvas.setFontSize(s.nameFontSize * s.zoomFactor);
}

void setDescriptionFont(Surface& canvas, const State& s) {
    canvas.setBold(false);
    canvas.setFontSize(s.infoFontSize * s.zoomFactor);
}

// A cell whose corner, or once its box is known the box's far corner, lies beyond the right or
// bottom edge enlarges the board past it: no cell is cut off at the edge or left wholly beyond
// it, where it could not be seen or clicked. The board unit keeps its length, so the board
// simply gets bigger.
void growSurfacePast(App& app, float right, float bottom) {
    Surface& canvas = app.canvas;
    const float zoom = app.state.zoomFactor;
    if (canvas.width() / zoom < right)
        canvas.setWidth(narrowToFloat(static_cast<double>(zoom) * right + 100));
    if (canvas.height() / zoom < bottom)
        canvas.setHeight(narrowToFloat(static_cast<double>(zoom) * bottom + 50));
}

} // namespace

int countTokens(std::string_view text) {
    int count = 1;
    for (char c : text)
        if (isBreak(c))
            ++count;
    return count;
}

std::string tokenAt(std::string_view text, int n) {
    std::vector<std::string_view> tokens = tokensOf(text);
    if (n < 1)
        n = 1;
    size_t index = std::min(static_cast<size_t>(n), tokens.size()) - 1;
    return std::string(tokens[index]);
}

namespace {

// The width of the line being filled, as each token joins it. Measuring every prefix anew
// would cost the square of a long line. A token that joins a line follows the break character
// that ended it, and joining changes widths only between neighbouring characters (a kerning
// pair): so the line grows by the width of that character with the token, less the character
// alone, and each token is measured once. Only where the sum comes within rounding of the limit
// is the line measured whole. The answers are those of measuring every prefix.
class LineWidth {
public:
    LineWidth(const Surface& canvas, std::string_view text, float limit)
        : canvas_(canvas), text_(text), limit_(limit) {}

    void restart(size_t lineStart) { start_ = lineStart; }

    // Whether the line from its start to end, the token just added, is wider than the limit.
    bool exceedsWith(std::string_view token, size_t end) {
        const size_t tokenStart = end - token.size();
        if (tokenStart <= start_) {
            width_ = canvas_.preciseTextWidth(token);
        } else {
            const std::string_view joint = text_.substr(tokenStart - 1, token.size() + 1);
            width_ +=
                canvas_.preciseTextWidth(joint) - canvas_.preciseTextWidth(joint.substr(0, 1));
        }
        const double rounding = 1e-6 * std::max(std::fabs(width_), std::fabs(double{limit_}));
        if (std::fabs(width_ - limit_) > rounding)
            return width_ > limit_;
        const float whole = canvas_.textWidth(text_.substr(start_, end - start_));
        width_ = whole;
        return whole > limit_;
    }

private:
    const Surface& canvas_;
    std::string_view text_;
    float limit_;
    size_t start_ = 0;
    double width_ = 0; // of the line from start_ to the last token added
};

} // namespace

namespace {

// The lines greedy filling makes of text in the surface's current font.
std::vector<TextLine> wrapLines(const Surface& canvas, std::string_view text, float width) {
    std::vector<TextLine> lines;
    // Lines are ranges of the text: [begin, end) for the line being filled and the one before.
    size_t begin = 0;
    size_t end = 0;
    size_t previousBegin = 0;
    size_t previousEnd = 0;
    LineWidth lineWidth(canvas, text, width);
    for (std::string_view token : tokensOf(text)) {
        const size_t tokenStart = static_cast<size_t>(token.data() - text.data());
        end = tokenStart + token.size();
        if (lineWidth.exceedsWith(token, end)) {
            lines.push_back({previousBegin, previousEnd});
            // The space that ended the previous line does not begin the next one.
            begin = token.starts_with(' ') ? tokenStart + 1 : tokenStart;
            lineWidth.restart(begin);
            lineWidth.exceedsWith(text.substr(begin, end - begin), end);
        }
        previousBegin = begin;
        previousEnd = end;
    }
    lines.push_back({begin, end});
    return lines;
}

// Prints the lines (when print is set) one below the other from y, each from the current x, and
// returns the y below the last. widths, when given, are the lines' widths measured before.
float printLines(Surface& canvas, std::string_view text, const std::vector<TextLine>& lines,
                 const std::vector<float>* widths, float y, bool print) {
    const float lineStart = canvas.currentX();
    canvas.setCurrentY(y);
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = text.substr(lines[k].begin, lines[k].end - lines[k].begin);
        if (print) {
            if (widths)
                canvas.print(line, (*widths)[k]);
            else
                canvas.print(line);
        }
        canvas.setCurrentY(canvas.currentY() + canvas.lineHeight());
        canvas.setCurrentX(lineStart);
    }
    return canvas.currentY();
}

} // namespace

namespace {

float wrapOn(Surface& canvas, std::string_view text, float width, float y, bool print) {
    return printLines(canvas, text, wrapLines(canvas, text, width), nullptr, y, print);
}

} // namespace

float drawWrappedText(App& app, std::string_view text, float width, float y, bool print) {
    return wrapOn(app.canvas, text, width, y, print);
}

namespace {

float cellWidthFor(const State& s, float nameWidth) {
    float w = nameWidth > s.minimumCellWidth ? nameWidth : s.minimumCellWidth;
    if (nameWidth > s.maximumCellWidth)
        w = s.maximumCellWidth;
    return w;
}

std::vector<float> lineWidths(const Surface& canvas, std::string_view text,
                              const std::vector<TextLine>& lines) {
    std::vector<float> widths;
    widths.reserve(lines.size());
    for (const TextLine& line : lines)
        widths.push_back(canvas.textWidth(text.substr(line.begin, line.end - line.begin)));
    return widths;
}

} // namespace

LayoutContext cellLayoutContext(const App& app) {
    const State& s = app.state;
    return {app.canvas.fontName(),
            s.nameFontSize * s.zoomFactor,
            s.infoFontSize * s.zoomFactor,
            app.canvas.unitLength(),
            s.minimumCellWidth,
            s.maximumCellWidth};
}

namespace {

CellLayouts& cellLayouts(App& app) {
    if (!app.cellLayouts)
        app.cellLayouts = std::make_shared<CellLayouts>();
    return *app.cellLayouts;
}

} // namespace

CellLayout measureCellLayout(Surface& canvas, const State& s, std::string_view name,
                             std::string_view description) {
    CellLayout layout;
    setNameFont(canvas, s);
    layout.nameWidth = canvas.textWidth(name);
    const float w = cellWidthFor(s, layout.nameWidth);
    layout.nameLines = wrapLines(canvas, name, w);
    layout.nameWidths = lineWidths(canvas, name, layout.nameLines);
    setDescriptionFont(canvas, s);
    layout.descriptionLines = wrapLines(canvas, description, w);
    layout.descriptionWidths = lineWidths(canvas, description, layout.descriptionLines);
    return layout;
}

namespace {

// The cell's layout, measured only when no layout is kept for its texts in the current fonts,
// zoom and widths; null when layouts are not kept. Measuring leaves the font changed.
const CellLayout* layoutFor(App& app, std::string_view name, std::string_view description) {
    if (!app.keepCellLayouts)
        return nullptr;
    CellLayouts& layouts = cellLayouts(app);
    layouts.prune(static_cast<size_t>(app.store.itemList.count()));
    if (const CellLayout* kept = layouts.find(cellLayoutContext(app), name, description))
        return kept;
    return &layouts.keep(name, description,
                         measureCellLayout(app.canvas, app.state, name, description));
}

// The name or the description wrapped to w from y, from the kept layout when there is one.
float wrapped(Surface& canvas, const CellLayout* layout, bool isName, std::string_view text,
              float w, float y, bool print) {
    if (!layout)
        return wrapOn(canvas, text, w, y, print);
    const auto& lines = isName ? layout->nameLines : layout->descriptionLines;
    const auto& widths = isName ? layout->nameWidths : layout->descriptionWidths;
    return printLines(canvas, text, lines, &widths, y, print);
}

} // namespace

void measureCellLayouts(App& app, unsigned threads) {
    if (!app.keepCellLayouts || threads == 0)
        return;
    const std::unique_ptr<TextMetrics> probe = app.canvas.metrics().copyForThread();
    if (!probe)
        return;
    CellLayouts& layouts = cellLayouts(app);
    const LayoutContext context = cellLayoutContext(app);
    struct Texts {
        std::string name, description;
    };
    std::vector<Texts> pending;
    const TextList& items = app.store.itemList;
    for (int i = 0; i < items.count(); ++i) {
        std::string name = getTagValue(items.line(i), "methodName");
        std::string description = getTagValue(items.line(i), "shortDescription");
        if (!name.empty() && !layouts.find(context, name, description))
            pending.push_back({std::move(name), std::move(description)});
    }

    // Each thread measures every threads-th text with metrics and a surface of its own; every
    // layout depends on its texts alone, so the split does not change any of them.
    std::vector<CellLayout> measured(pending.size());
    // Only this thread reports progress: its share goes as fast as the others'.
    auto work = [&](unsigned first, const TextMetrics& metrics, OpenStepCounter* progress) {
        Surface canvas = app.canvas.measuringCopy(metrics);
        for (size_t k = first; k < pending.size(); k += threads) {
            measured[k] =
                measureCellLayout(canvas, app.state, pending[k].name, pending[k].description);
            if (progress)
                progress->count();
        }
    };
    std::vector<std::thread> workers;
    std::vector<std::unique_ptr<TextMetrics>> metrics;
    for (unsigned t = 1; t < threads; ++t) {
        metrics.push_back(app.canvas.metrics().copyForThread());
        workers.emplace_back(work, t, std::cref(*metrics.back()), nullptr);
    }
    OpenStepCounter progress(app, OpenStep::Measuring,
                             static_cast<std::int64_t>((pending.size() + threads - 1) / threads));
    work(0, *probe, &progress);
    for (std::thread& worker : workers)
        worker.join();
    for (size_t k = 0; k < pending.size(); ++k)
        layouts.keep(pending[k].name, pending[k].description, std::move(measured[k]));
}

void measureCellLayoutsAhead(App& app) {
    // Below this many cells, starting threads costs more than it saves.
    constexpr int kCellsWorthThreads = 1000;
    constexpr unsigned kMostThreads = 8;
    const int cells = app.store.itemList.count();
    if (cells < kCellsWorthThreads ||
        (app.cellLayouts && app.cellLayouts->size() >= static_cast<size_t>(cells)))
        return;
    const unsigned threads = std::clamp(processorsToUse(), 1u, kMostThreads);
    measureCellLayouts(app, threads);
}

void setCellLayoutCaching(App& app, bool on) {
    app.keepCellLayouts = on;
    app.cellLayouts.reset();
}

void drawCell(App& app, int i) {
    drawCellNoting(app, i);
}

void growSurfaceAsCell(App& app, const CellGrowth& growth) {
    growSurfacePast(app, static_cast<float>(growth.x), static_cast<float>(growth.y));
    if (growth.boxed)
        growSurfacePast(app, growth.right, growth.bottom);
}

CellFields cellFieldsOf(std::string_view record) {
    return {roundToInt32(numberValue(tagValueIn(record, "positionX"))),
            roundToInt32(numberValue(tagValueIn(record, "positionY"))),
            tagValueIn(record, "methodName"),
            tagValueIn(record, "shortDescription"),
            roundToInt32(numberValue(tagValueIn(record, "cellColor"))),
            roundToInt16(numberValue(tagValueIn(record, "cellFillStyle")))};
}

void leaveAsCellDrawingDoes(Surface& canvas, const State& s) {
    canvas.setFillPattern(1);
    canvas.setFillColor(kBlack);
    setDescriptionFont(canvas, s);
    canvas.setPenColor(kBlack);
}

CellGrowth drawCellOn(Surface& canvas, const State& s, const CellFields& cell,
                      const CellLayout* layout, bool selected, std::uint64_t layer,
                      std::string& box) {
    setNameFont(canvas, s);
    const float nameWidth = layout ? layout->nameWidth : canvas.textWidth(cell.name);
    setDescriptionFont(canvas, s);
    const std::int32_t x = cell.x;
    const std::int32_t y = cell.y;
    if (cell.name.empty())
        return {x, y};

    // Red marks the selection; on a red cell it would not show, so the outline goes dark red.
    // Other cells are drawn in black whatever the pen was left in.
    canvas.setPenColor(selected ? (cell.color == kRed ? kDarkRed : kRed) : kBlack);

    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    canvas.setCurrentPosition(fx, fy);
    const float w = cellWidthFor(s, nameWidth);

    // Layout comes from this measuring pass only; the printing passes follow the same lines.
    setNameFont(canvas, s);
    const float nameBottom = wrapped(canvas, layout, true, cell.name, w, fy, false);
    setDescriptionFont(canvas, s);
    const float bottom = wrapped(canvas, layout, false, cell.description, w, nameBottom, false);
    const double right = static_cast<double>(x) + static_cast<double>(w) + 1;

    // The cell's drawing is one layer of the picture, so a later drawing that hides it
    // takes its place.
    canvas.beginLayer(layer);
    canvas.setFillPattern(cell.pattern);
    canvas.setFillColor(cell.color);
    canvas.rectangle(fx - 1, fy - 1, fx + w + 1, bottom + 1);
    canvas.setFillPattern(1);
    canvas.setFillColor(kBlack);

    canvas.setCurrentPosition(fx, fy);
    setNameFont(canvas, s);
    wrapped(canvas, layout, true, cell.name, w, fy, true);

    canvas.setCurrentPosition(fx, nameBottom);
    setDescriptionFont(canvas, s);
    if (!selected)
        canvas.setPenColor(kBlack);
    wrapped(canvas, layout, false, cell.description, w, canvas.currentY(), true);
    canvas.endLayer();

    box = makeBoxRecord(numberText(outside(x)), numberText(outside(y)), numberText(right),
                        numberText(bottom + 1));
    leaveAsCellDrawingDoes(canvas, s);
    return {x, y, true, narrowToFloat(right), bottom + 1};
}

CellGrowth drawCellWith(App& app, int i, const CellFields& cell, const CellLayout* layout) {
    std::string box;
    const CellGrowth growth =
        drawCellOn(app.canvas, app.state, cell, layout, i == app.state.selectedCell,
                   static_cast<std::uint64_t>(i), box);
    growSurfaceAsCell(app, growth);
    if (growth.boxed)
        app.store.sizeList.replace(i, std::move(box));
    return growth;
}

CellGrowth drawCellNoting(App& app, int i) {
    const CellFields cell = cellFieldsOf(app.store.itemList.line(i));
    const CellLayout* layout =
        cell.name.empty() ? nullptr : layoutFor(app, cell.name, cell.description);
    return drawCellWith(app, i, cell, layout);
}

} // namespace virlo
