// Box records as read, and parsed copies of a whole box list (sizeList, linkSizeList) that
// follow the list's changes, so nothing reads a record twice.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/textlist.h"

namespace virlo {

// The four corners of a box record; a missing tag or a text that is no number reads as 0.
struct Box {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A box record read as hit testing reads it.
Box readBox(std::string_view record);

// Parsed copies of one box list, each with the stamp of the line it was read from, so only
// lines with new text are read again. A removal the list tells of takes its copy along; after
// anything else the stamps are matched up anew. Either way the answers are those of reading
// the list itself.
class ParsedBoxes {
public:
    const std::vector<Box>& of(const TextList& list);
    // The boxes of every line as the list stands, read elsewhere.
    void take(const TextList& list, std::vector<Box> boxes);

private:
    // Removed lines take their copies with them; then every line whose stamp differs from its
    // copy's is read again.
    void follow(const TextList& list);
    // Lines removed together shift the rest: a line's copy is looked for a little ahead of
    // where the last one was found.
    void matchUp(const TextList& list);
    void read(const TextList& list, size_t i);

    std::uint64_t version_ = ~std::uint64_t{0};
    std::vector<Box> boxes_;
    std::vector<std::uint64_t> stamps_;
    std::vector<TextList::Change> changes_;
};

} // namespace virlo
