/*
 * Supplies the default settings text, reads such a text into a Settings, and works out the path of
 * the user's own copy. parseConfig takes each value out with getTagValue, then sends number fields
 * through the numbers.h converters and the yes/no field through truthValue. Nothing here opens a
 * file or keeps state between calls.
 */
#include "core/config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/codec.h"
#include "core/numbers.h"

namespace virlo {

std::string defaultConfigText() {
    return "<?xml version=\"1.0\"?>\r\n"
           "<minimumCellWidth>25</minimumCellWidth>\r\n"
           "<maximumCellWidth>50</maximumCellWidth>\r\n"
           "<nameFontSize>6</nameFontSize>\r\n"
           "<infoFontSize>4</infoFontSize>\r\n"
           "<fontName>Arial</fontName>\r\n"
           "<doubleDraw>True</doubleDraw>\r\n"
           "<actionKey>k</actionKey>\r\n";
}

// Stricter than numberValue: the whole trimmed text must be a number, so "1x", "1 0" and "" give
// none where numberValue would read 1, 10 and 0.
std::optional<bool> truthValue(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    // A number: optional sign, digits with at most one point, optional exponent.
    size_t i = 0;
    if (i < lower.size() && (lower[i] == '+' || lower[i] == '-'))
        ++i;
    bool digits = false, point = false;
    for (; i < lower.size(); ++i) {
        char c = lower[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return std::nullopt;
    if (i < lower.size() && lower[i] == 'e') {
        size_t j = i + 1;
        if (j < lower.size() && (lower[j] == '+' || lower[j] == '-'))
            ++j;
        size_t start = j;
        while (j < lower.size() && lower[j] >= '0' && lower[j] <= '9')
            ++j;
        // An exponent needs a digit after its optional sign, so "1e" and "1e+" give none.
        if (j == start)
            return std::nullopt;
        i = j;
    }
    if (i != lower.size())
        return std::nullopt;
    // "-.5e1" reads as -5 and is true; "1e-999" underflows to zero and is false.
    return numberValue(lower) != 0;
}

Settings parseConfig(std::string_view text) {
    Settings s;
    s.minimumCellWidth = numberFloat(getTagValue(text, "minimumCellWidth"));
    s.maximumCellWidth = numberFloat(getTagValue(text, "maximumCellWidth"));
    // Halves go to the even neighbour in the default rounding mode, so 6.5 becomes 6; text without
    // a number gives 0.
    s.nameFontSize = roundToInt16(numberValue(getTagValue(text, "nameFontSize")));
    s.infoFontSize = roundToInt16(numberValue(getTagValue(text, "infoFontSize")));
    s.fontName = getTagValue(text, "fontName");
    s.doubleDraw = truthValue(getTagValue(text, "doubleDraw"));
    s.actionKey = getTagValue(text, "actionKey");
    return s;
}

std::string userConfigPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    // base has at least one character on either path, as back() requires. With neither variable
    // set the result is "./.config/virlo/virlo.cfg".
    if (base.back() != '/')
        base += '/';
    return base + "virlo/virlo.cfg";
}

} // namespace virlo
