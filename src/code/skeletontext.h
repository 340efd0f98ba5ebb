// Plan text made safe where a skeleton puts it: split into lines, kept inside the comment or
// string literal it stands in, whatever characters it holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "code/skeleton.h"

namespace virlo {

// The lines of text however they end (CR LF, CR or LF), other control characters as spaces,
// without white space at their ends; no empty lines at the start or the end.
std::vector<std::string> textLines(std::string_view text);
// The same lines joined by spaces.
std::string oneLine(std::string_view text);

// A line that can follow "//" or "///": a backslash at its end would join the next line to
// the comment, in Java also "\u" escapes, which are read before anything else.
std::string lineCommentText(std::string_view line, SkeletonLanguage language);
// A line inside a Javadoc comment: as above, and "*/" does not end it.
std::string javadocText(std::string_view line);
// A line inside a Python docstring: backslashes stay backslashes and no three quotes end it.
std::string docstringText(std::string_view line);
// A double-quoted string literal holding text.
std::string stringLiteral(std::string_view text);

} // namespace virlo
