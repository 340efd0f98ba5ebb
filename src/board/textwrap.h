// Tokens and word wrapping: how a cell's texts are cut into lines and printed.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/celllayout.h"

namespace virlo {

struct App;
class Surface;

// Tokens end after each space, period and comma; the last token is what follows the last
// break character (empty when the text ends with one). At least one token.
int countTokens(std::string_view text);
// Token n, counted from 1; beyond the count, the last token.
std::string tokenAt(std::string_view text, int n);

// The lines greedy filling makes of text in the surface's current font.
std::vector<TextLine> wrapLines(const Surface& canvas, std::string_view text, float width);
// Prints the lines (when print is set) one below the other from y, each from the current x, and
// returns the y below the last; lines kept with their widths print at those widths.
float printLines(Surface& canvas, std::string_view text, std::span<const TextLine> lines, float y,
                 bool print);
float printLines(Surface& canvas, std::string_view text, std::span<const PrintedLine> lines,
                 float y, bool print);
// Greedy line filling in the surface's current font from the current x; prints when print is
// set. Returns the board y just below the last line.
float wrapText(Surface& canvas, std::string_view text, float width, float y, bool print);
// The same on the board.
float drawWrappedText(App& app, std::string_view text, float width, float y, bool print);

} // namespace virlo
