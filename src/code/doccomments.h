// The text of a comment or docstring without its markers, and its first sentence; white space
// made one space, as names and parameter lists are shown.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

// text with every run of white space (line ends included) one space, none at either end.
std::string oneSpaced(std::string_view text);

// The lines of one or more C-style comments (// /// //! /* */ /** */) without their markers,
// the leading "*" of a block comment's lines, or blank lines at either end; lines end with "\n".
std::string commentText(std::string_view comments);

// A Python string literal used as a docstring, without its prefix and quotes, its indentation
// taken off as Python's own help does.
std::string docstringComment(std::string_view literal);

// Up to and with the first full stop followed by white space or the end, or up to the first
// blank line, one-spaced; a leading Doxygen "@brief" left out.
std::string firstSentence(std::string_view comment);

} // namespace virlo
