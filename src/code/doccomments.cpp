/*
 * Takes comments and docstrings apart as text alone, without a syntax tree. commentText and
 * docstringComment both cut their input into lines whose ends are trimmed, strip what belongs to
 * the notation, and join the rest again without outer blank lines. firstSentence works on such
 * cleaned text and passes its cut through oneSpaced. The helpers hand round views into the
 * caller's text, so that text must outlive them; the four public functions return strings of their
 * own.
 */
#include "code/doccomments.h"

#include <algorithm>
#include <vector>

namespace virlo {

namespace {

// Compared character by character, so the bytes of UTF-8 text, negative where char is signed, are
// never taken for white space.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmedStart(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view trimmedEnd(std::string_view s) {
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Gives at least one line, an empty one for empty text, which lets docstringComment use front()
// unchecked. Trimming the ends also drops the "\r" of "\r\n" and makes a line of white space
// empty.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const size_t end = text.find('\n');
        lines.push_back(trimmedEnd(text.substr(0, end)));
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

// The lines joined with "\n" after each, without the blank ones at either end.
std::string joinedWithoutOuterBlanks(const std::vector<std::string_view>& lines) {
    // The lines kept are first up to but not including last; when all are blank the two meet and
    // the text is empty.
    size_t first = 0;
    size_t last = lines.size();
    while (first < last && lines[first].empty())
        ++first;
    while (last > first && lines[last - 1].empty())
        --last;
    std::string text;
    for (size_t i = first; i < last; ++i) {
        text += lines[i];
        text += '\n';
    }
    return text;
}

// One space only, so that deeper indentation, as of a code example, survives.
std::string_view withoutOneSpace(std::string_view s) {
    if (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

} // namespace

std::string oneSpaced(std::string_view text) {
    std::string spaced;
    spaced.reserve(text.size());
    bool space = false;
    for (char c : text) {
        if (isSpace(c)) {
            // A space is owed only once something is written, and paid only before the next
            // character: " a  b " becomes "a b".
            space = !spaced.empty();
            continue;
        }
        if (space)
            spaced += ' ';
        space = false;
        spaced += c;
    }
    return spaced;
}

std::string commentText(std::string_view comments) {
    std::vector<std::string_view> lines;
    bool inBlock = false;
    for (std::string_view line : linesOf(comments)) {
        line = trimmedStart(line);
        bool opening = false;
        if (!inBlock) {
            if (line.starts_with("//")) {
                // "///" and "//!" as much as "//", and a row of slashes as a rule.
                line.remove_prefix(std::min(line.find_first_not_of('/'), line.size()));
                if (line.starts_with('!'))
                    line.remove_prefix(1);
                lines.push_back(withoutOneSpace(line));
                continue;
            }
            if (!line.starts_with("/*")) {
                lines.push_back(line);
                continue;
            }
            inBlock = true;
            line.remove_prefix(2);
            opening = true;
        }
        // The end first: a banner's last line "*****/" is all stars once it is cut off.
        if (const size_t end = line.find("*/"); end != std::string_view::npos) {
            inBlock = false;
            line = line.substr(0, end);
        }
        line.remove_prefix(std::min(line.find_first_not_of('*'), line.size()));
        if (opening && line.starts_with('!'))
            line.remove_prefix(1);
        line = trimmedEnd(line);
        while (line.ends_with('*'))
            line.remove_suffix(1);
        lines.push_back(trimmedEnd(withoutOneSpace(line)));
    }
    return joinedWithoutOuterBlanks(lines);
}

std::string docstringComment(std::string_view literal) {
    const size_t open = literal.find_first_of("'\"");
    if (open == std::string_view::npos)
        return {};
    literal.remove_prefix(open);
    // The length test keeps "''" at one quote a side; six quotes in a row are an empty literal
    // with three.
    const size_t quotes =
        literal.size() >= 6 && (literal.starts_with(R"(""")") || literal.starts_with("'''")) ? 3
                                                                                             : 1;
    if (literal.size() < 2 * quotes)
        return {};
    literal = literal.substr(quotes, literal.size() - 2 * quotes);

    std::vector<std::string_view> lines = linesOf(literal);
    lines.front() = trimmedStart(lines.front());
    // The first line stands after the quotes and has no say in the indentation. With later lines
    // indented 4 and 6, 4 is taken from both and the second keeps 2.
    size_t indent = std::string_view::npos;
    for (size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty())
            indent = std::min(indent, lines[i].find_first_not_of(" \t"));
    for (size_t i = 1; i < lines.size(); ++i)
        lines[i].remove_prefix(std::min(indent, lines[i].size()));
    return joinedWithoutOuterBlanks(lines);
}

std::string firstSentence(std::string_view comment) {
    // Doxygen's mark of the brief description is no part of it.
    for (std::string_view brief : {"@brief ", "\\brief "})
        if (comment.starts_with(brief))
            comment.remove_prefix(brief.size());
    size_t end = comment.size();
    for (size_t i = 0; i < comment.size(); ++i) {
        // The stop in "3.5" has no white space after it and ends nothing.
        if (comment[i] == '.' && (i + 1 == comment.size() || isSpace(comment[i + 1]))) {
            end = i + 1;
            break;
        }
        if (comment[i] == '\n') {
            // A blank line ends the paragraph, and the sentence with it.
            const size_t next = comment.find_first_not_of(" \t\r", i + 1);
            if (next != std::string_view::npos && comment[next] == '\n') {
                end = i;
                break;
            }
        }
    }
    return oneSpaced(comment.substr(0, end));
}

} // namespace virlo
