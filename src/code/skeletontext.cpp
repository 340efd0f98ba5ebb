#include "code/skeletontext.h"

namespace virlo {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// In Java source "\u" begins an escape wherever it stands when an even number of backslashes
// come before it; one more backslash in each such run makes it plain text.
std::string withoutUnicodeEscapes(std::string_view line) {
    std::string out;
    size_t run = 0;
    for (char c : line) {
        if (c == 'u' && run % 2 == 1)
            out += '\\';
        run = c == '\\' ? run + 1 : 0;
        out += c;
    }
    return out;
}

} // namespace

std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
                ++k;
            lines.emplace_back();
        } else {
            lines.back() += (c < 0x20 && c != '\t') || c == 0x7F ? ' ' : static_cast<char>(c);
        }
    }
    for (std::string& line : lines)
        line = std::string(trimmed(line));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    size_t first = 0;
    while (first < lines.size() && lines[first].empty())
        ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    return lines;
}

std::string oneLine(std::string_view text) {
    std::string out;
    for (const std::string& line : textLines(text))
        out += (out.empty() ? "" : " ") + line;
    return out;
}

std::string lineCommentText(std::string_view line, SkeletonLanguage language) {
    std::string out =
        language == SkeletonLanguage::Java ? withoutUnicodeEscapes(line) : std::string(line);
    // The compiler joins a line ending in a backslash to the next, spaces after it or not.
    if (!out.empty() && out.back() == '\\')
        out += '.';
    return out;
}

std::string javadocText(std::string_view line) {
    const std::string text = lineCommentText(line, SkeletonLanguage::Java);
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '*' && k + 1 < text.size() && text[k + 1] == '/') {
            out += "*&#47;"; // Javadoc shows it as "*/"
            ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

std::string docstringText(std::string_view line) {
    std::string out;
    int quotes = 0; // in a row just before
    for (char c : line) {
        if (c == '\\') {
            out += "\\\\";
            quotes = 0;
        } else if (c == '"' && quotes == 2) {
            out += "\\\"";
            quotes = 0;
        } else {
            out += c;
            quotes = c == '"' ? quotes + 1 : 0;
        }
    }
    return out;
}

std::string stringLiteral(std::string_view text) {
    std::string out = "\"";
    for (char c : oneLine(text)) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace virlo
