// Text put into an XML document as character data or an attribute value: the characters of
// markup are escaped, and those XML 1.0 cannot hold (most control characters, broken UTF-8)
// are left out, so whatever a plan holds gives a well-formed document.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

void appendXmlText(std::string& out, std::string_view utf8);

} // namespace virlo
