/*
 * Turns method records and their links into HTML fragments. buildMethodHtml reads one record,
 * escapes its texts and adds two tables, whose names come from a LinkedNames index and whose
 * colours come from the named methods' own records. The functions for all methods build that index
 * once and share it between the fragments.
 */
#include "export/htmlpages.h"

#include <cstdio>

#include "app/app.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "export/linkednames.h"

namespace virlo {
namespace {

// Works character by character, so the ampersands it produces are not escaped again: "a<b" becomes
// "a&lt;b". With quote false a double quote stays as it is.
std::string escaped(std::string_view text, bool quote) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += quote ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::int32_t cellColorOf(const App& app, int i) {
    return roundToInt32(numberValue(getTagValue(app.store.itemList.line(i), "cellColor")));
}

// The table of the linked methods of one list, "Ingen" after it when the list is empty.
std::string linkedTable(const App& app, std::span<const std::string_view> names,
                        const std::string& fontFace) {
    std::string out = "<font face=\"" + fontFace + "\"><table border>";
    const int perRow = app.state.htmlCellsPerRow;
    int inRow = -1; // cells in the open row; -1 when no row is open
    for (std::string_view name : names) {
        const int m = methodIndexOf(app, name);
        // A link can name a method that has no record; its cell then gets colour 0, which is
        // black.
        const std::int32_t colour = m == -1 ? 0 : cellColorOf(app, m);
        // A full row is closed only when another name follows, so no empty row is left at the end.
        // With perRow 2 and three names, the third finds inRow at 2, closes the row and opens a
        // new one. A perRow of zero or less gives one cell per row.
        if (inRow != -1 && inRow >= perRow) {
            out += "</tr>";
            inRow = -1;
        }
        if (inRow == -1) {
            out += "<tr>";
            inRow = 0;
        }
        out += htmlCell(htmlText(name), true, false, false, true, colour, false);
        ++inRow;
    }
    if (inRow != -1)
        out += "</tr>";
    out += "</table></font>";
    if (names.empty())
        out += "Ingen";
    return out;
}

} // namespace

std::string htmlText(std::string_view text) {
    return escaped(text, false);
}

std::string htmlAttribute(std::string_view text) {
    return escaped(text, true);
}

// The six digits read blue, green, red, so the pairs are taken in reverse: 255 prints as "0000FF"
// and becomes "#FF0000".
std::string colourCode(std::int32_t colour) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour));
    const std::string h = hex;
    return "#" + h.substr(h.size() - 2, 2) + h.substr(2, 2) + h.substr(0, 2);
}

// text goes in unescaped, because callers pass markup such as "<h1>" in it; text from the project
// must go through htmlText first. Tags close in the reverse order of their opening. colour counts
// only with asCell.
std::string htmlCell(std::string_view text, bool bold, bool italic, bool underline, bool asCell,
                     std::int32_t colour, bool lineBreak) {
    std::string out;
    if (asCell)
        out += "<td bgcolor=\"" + colourCode(colour) + "\" height=\"110%\">";
    if (bold)
        out += "<b>";
    if (italic)
        out += "<i>";
    if (underline)
        out += "<u>";
    out += text;
    if (underline)
        out += "</u>";
    if (italic)
        out += "</i>";
    if (bold)
        out += "</b>";
    if (asCell)
        out += "</td>";
    if (lineBreak)
        out += "<br/>";
    out += kCrlfTab;
    return out;
}

int methodIndexOf(const App& app, std::string_view name) {
    return app.store.lastItemIndexNamed(name);
}

// Builds an index of all links for this one fragment; a caller with many methods should build one
// LinkedNames and pass it to the other overload. The temporary index lives until the fragment is
// returned, and the fragment holds copies.
std::string buildMethodHtml(const App& app, int i) {
    return buildMethodHtml(app, i, LinkedNames(app.store));
}

std::string buildMethodHtml(const App& app, int i, const LinkedNames& links) {
    const std::string& record = app.store.itemList.line(i);
    const std::string name = getTagValue(record, "methodName");
    const std::string fontFace = htmlAttribute(app.canvas.fontName());
    std::string out;
    out += htmlCell("<h1>" + htmlText(name) + "</h1>", false, false, false, false, 0, false);
    out += "<p><pre>" + htmlText(getTagValue(record, "shortDescription")) + "</pre></p>";
    // The method's own slot: twin records would both find the first one's through the record.
    out += "<p><small><pre>" + htmlText(app.store.getLongDescription(i)) + "</pre></small></p>";
    out += htmlCell("<h4>Bruker:</h4>", false, false, false, false, 0, false);
    // The lists are found by name, not by line, so methods that share a name show the same links.
    out += linkedTable(app, links.targetsOf(name), fontFace);
    out += htmlCell("<h4>Brukes av:</h4>", false, false, false, false, 0, false);
    out += linkedTable(app, links.sourcesOf(name), fontFace);
    out += "<hr />";
    return out;
}

std::string allMethodsHtml(const App& app, std::string_view separator) {
    std::string out;
    allMethodsHtmlInParts(app, separator, [&out](std::string_view page) { out += page; });
    return out;
}

void allMethodsHtmlInParts(const App& app, std::string_view separator,
                           const std::function<void(std::string_view)>& part) {
    // The index is built once, before the loop, and must outlive it: the tables read views into
    // its buffer.
    const LinkedNames links(app.store);
    for (int i = 0; i < app.store.itemList.count(); ++i) {
        std::string page = buildMethodHtml(app, i, links);
        page += separator;
        // page is destroyed after each turn, so part must copy the text if it keeps it.
        part(page);
    }
}

} // namespace virlo
