/*
 * Looks for the first piece of a text that would read as one of the file's own tags, trying the
 * requested kinds at each "<" from left to right. The earliest position wins, and at one position
 * element marks go before header tags and those before record tags.
 */
#include "core/filetags.h"

#include <span>

namespace virlo {
namespace {

// "<tag>" or "</tag>" for one of tags at the start of rest.
std::optional<std::string> tagAt(std::string_view rest, std::span<const std::string_view> tags) {
    const bool closing = rest.starts_with("</");
    const std::string_view name = rest.substr(closing ? 2 : 1);
    // The ">" must follow the name at once, so "<fontNames>" is no match; "</fontName>" gives 3 +
    // 8 = 11 characters.
    for (std::string_view tag : tags)
        if (name.starts_with(tag) && name.substr(tag.size()).starts_with('>'))
            return std::string(rest.substr(0, (closing ? 3 : 2) + tag.size()));
    return std::nullopt;
}

} // namespace

std::optional<std::string> fileTagIn(std::string_view text, unsigned kinds) {
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::string_view rest = text.substr(at);
        if (kinds & kElementMark)
            for (std::string_view mark : kScannerMarks)
                if (rest.starts_with(mark)) {
                    // Named with its ">" when it has one, as it was typed.
                    const bool closed =
                        !mark.ends_with('>') && rest.substr(mark.size()).starts_with('>');
                    // A copy, so the result does not depend on the life of text.
                    return std::string(rest.substr(0, mark.size() + (closed ? 1 : 0)));
                }
        if (kinds & kHeaderTag)
            if (auto tag = tagAt(rest, kHeaderTags))
                return tag;
        if (kinds & kRecordTag)
            if (auto tag = tagAt(rest, kRecordTags))
                return tag;
    }
    return std::nullopt;
}

} // namespace virlo
