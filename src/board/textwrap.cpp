#include "board/textwrap.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "app/app.h"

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

namespace {

template <class Line>
float printEach(Surface& canvas, std::string_view text, std::span<const Line> lines, float y,
                bool print) {
    const float lineStart = canvas.currentX();
    canvas.setCurrentY(y);
    for (const Line& line : lines) {
        const std::string_view printed = text.substr(line.begin, line.end - line.begin);
        if (print) {
            if constexpr (std::is_same_v<Line, PrintedLine>)
                canvas.print(printed, line.width);
            else
                canvas.print(printed);
        }
        canvas.setCurrentY(canvas.currentY() + canvas.lineHeight());
        canvas.setCurrentX(lineStart);
    }
    return canvas.currentY();
}

} // namespace

float printLines(Surface& canvas, std::string_view text, std::span<const TextLine> lines, float y,
                 bool print) {
    return printEach(canvas, text, lines, y, print);
}

float printLines(Surface& canvas, std::string_view text, std::span<const PrintedLine> lines,
                 float y, bool print) {
    return printEach(canvas, text, lines, y, print);
}

float wrapText(Surface& canvas, std::string_view text, float width, float y, bool print) {
    const std::vector<TextLine> lines = wrapLines(canvas, text, width);
    return printLines(canvas, text, std::span<const TextLine>(lines), y, print);
}

float drawWrappedText(App& app, std::string_view text, float width, float y, bool print) {
    return wrapText(app.canvas, text, width, y, print);
}

} // namespace virlo
