#include "code/tagsafetext.h"

#include "core/filetags.h"

namespace virlo {
namespace {

// U+2039, which the file's code page holds, so the text reads back as it was made.
constexpr std::string_view kLookAlike = "\u2039";

} // namespace

std::string withFileTagsBroken(std::string text, unsigned kinds) {
    // Each round breaks the first tag found, which is also the first place its text stands.
    while (std::optional<std::string> tag = fileTagIn(text, kinds))
        text.replace(text.find(*tag), 1, kLookAlike);
    return text;
}

} // namespace virlo
