// The HTML of the plan: each method as a fragment with its name, summary, procedure text and
// two tables of coloured cells naming the methods it uses and that use it; and the whole
// project as one document. Every text from the project or the settings is escaped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace virlo {

struct App;
class LinkedNames;

// & < > as character references; nothing else changes.
std::string htmlText(std::string_view text);
// As htmlText, and the double quote too: for a quoted attribute value.
std::string htmlAttribute(std::string_view text);

// "#RRGGBB" of a colour number whose lowest byte is red.
std::string colourCode(std::int32_t colour);

// The snippet of text with the given markup, ended by CR LF TAB. asCell makes it a table cell
// in colour; lineBreak adds "<br/>".
std::string htmlCell(std::string_view text, bool bold, bool italic, bool underline, bool asCell,
                     std::int32_t colour, bool lineBreak);

// The last method named name, or -1.
int methodIndexOf(const App& app, std::string_view name);

// The fragment of the method on line i of itemList.
std::string buildMethodHtml(const App& app, int i);
std::string buildMethodHtml(const App& app, int i, const LinkedNames& links);

// Every method's fragment in itemList order, each followed by separator.
std::string allMethodsHtml(const App& app, std::string_view separator);
// The same handed over a method at a time.
void allMethodsHtmlInParts(const App& app, std::string_view separator,
                           const std::function<void(std::string_view)>& part);

} // namespace virlo
