#include "board/cell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/app.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"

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

void setNameFont(App& app) {
    app.canvas.setBold(true);
    app.canvas.setFontSize(app.state.nameFontSize * app.state.zoomFactor);
}

void setDescriptionFont(App& app) {
    app.canvas.setBold(false);
    app.canvas.setFontSize(app.state.infoFontSize * app.state.zoomFactor);
}

// A cell whose corner lies beyond the right or bottom edge enlarges the board past it; the
// board unit keeps its length, so the board simply gets bigger.
void growSurfaceFor(App& app, std::int32_t x, std::int32_t y) {
    Surface& canvas = app.canvas;
    const float zoom = app.state.zoomFactor;
    if (canvas.width() / zoom < static_cast<float>(x))
        canvas.setWidth(zoom * static_cast<float>(x) + 100);
    if (canvas.height() / zoom < static_cast<float>(y))
        canvas.setHeight(zoom * static_cast<float>(y) + 50);
}

// The same growth for the far corner of a cell's box once it is known, so no cell is cut off
// at the board's edge or left wholly beyond it, where it could not be seen or clicked.
void growSurfaceForBox(App& app, float right, float bottom) {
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

float drawWrappedText(App& app, std::string_view text, float width, float y, bool print) {
    Surface& canvas = app.canvas;
    const float lineStart = canvas.currentX();
    canvas.setCurrentY(y);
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
            if (print)
                canvas.print(text.substr(previousBegin, previousEnd - previousBegin));
            canvas.setCurrentY(canvas.currentY() + canvas.lineHeight());
            canvas.setCurrentX(lineStart);
            // The space that ended the previous line does not begin the next one.
            begin = token.starts_with(' ') ? tokenStart + 1 : tokenStart;
            lineWidth.restart(begin);
            lineWidth.exceedsWith(text.substr(begin, end - begin), end);
        }
        previousBegin = begin;
        previousEnd = end;
    }
    if (print)
        canvas.print(text.substr(begin, end - begin));
    canvas.setCurrentY(canvas.currentY() + canvas.lineHeight());
    canvas.setCurrentX(lineStart);
    return canvas.currentY();
}

void drawCell(App& app, int i) {
    Surface& canvas = app.canvas;
    const State& s = app.state;
    const std::string& record = app.store.itemList.line(i);
    const std::int32_t x = roundToInt32(numberValue(getTagValue(record, "positionX")));
    const std::int32_t y = roundToInt32(numberValue(getTagValue(record, "positionY")));
    const std::string name = getTagValue(record, "methodName");
    const std::string description = getTagValue(record, "shortDescription");
    const std::int32_t color = roundToInt32(numberValue(getTagValue(record, "cellColor")));
    const int pattern = roundToInt16(numberValue(getTagValue(record, "cellFillStyle")));

    setNameFont(app);
    const float nameWidth = canvas.textWidth(name);
    setDescriptionFont(app);
    growSurfaceFor(app, x, y);
    if (name.empty())
        return;

    const bool selected = i == s.selectedCell;
    // Red marks the selection; on a red cell it would not show, so the outline goes dark red.
    // Other cells are drawn in black whatever the pen was left in.
    canvas.setPenColor(selected ? (color == kRed ? kDarkRed : kRed) : kBlack);

    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    canvas.setCurrentPosition(fx, fy);
    float w = nameWidth > s.minimumCellWidth ? nameWidth : s.minimumCellWidth;
    if (nameWidth > s.maximumCellWidth)
        w = s.maximumCellWidth;

    // Layout comes from this measuring pass only; the printing passes follow the same lines.
    setNameFont(app);
    const float nameBottom = drawWrappedText(app, name, w, fy, false);
    setDescriptionFont(app);
    const float bottom = drawWrappedText(app, description, w, nameBottom, false);

    const double right = static_cast<double>(x) + static_cast<double>(w) + 1;
    growSurfaceForBox(app, narrowToFloat(right), bottom + 1);

    canvas.setFillPattern(pattern);
    canvas.setFillColor(color);
    canvas.rectangle(fx - 1, fy - 1, fx + w + 1, bottom + 1);
    canvas.setFillPattern(1);
    canvas.setFillColor(kBlack);

    canvas.setCurrentPosition(fx, fy);
    setNameFont(app);
    drawWrappedText(app, name, w, fy, true);

    canvas.setCurrentPosition(fx, nameBottom);
    setDescriptionFont(app);
    if (!selected)
        canvas.setPenColor(kBlack);
    drawWrappedText(app, description, w, canvas.currentY(), true);

    app.store.sizeList.replace(i, makeBoxRecord(numberText(outside(x)), numberText(outside(y)),
                                                numberText(right), numberText(bottom + 1)));
    canvas.setPenColor(kBlack);
}

} // namespace virlo
