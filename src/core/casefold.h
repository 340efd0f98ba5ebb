// Text folded to one case as Unicode defines it, so that texts that differ only in case compare
// equal: "Æ" and "æ" fold alike, "ß" and "SS" too, and letters keep their own identity (æ, ø
// and å stay apart from a, o and e).
#pragma once

#include <string>
#include <string_view>

namespace virlo {

// The UTF-8 text folded to one case (full folding: a letter may become several).
std::string foldedCase(std::string_view utf8);
// The same put at the end of out, for many texts folded into one buffer.
void appendFoldedCase(std::string_view utf8, std::string& out);

} // namespace virlo
