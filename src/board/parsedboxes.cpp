/*
 * Turns box records into number boxes and keeps a parsed copy of a whole list in step with it. A
 * call to of returns at once while the list's version is unchanged. Otherwise it replays the
 * changes the list reports, or pairs old and new lines by stamp when the list cannot report them.
 * Both ways end with one box and one stamp per line, and only lines without a matching stamp are
 * parsed.
 */
#include "board/parsedboxes.h"

#include <algorithm>
#include <string>

#include "core/codec.h"
#include "core/numbers.h"

namespace virlo {
namespace {

// Removed and put-in lines shift the others: an unchanged line is looked for this far ahead.
constexpr size_t kLookAhead = 4;

float boxValue(std::string_view record, std::string_view tag) {
    return numberFloat(getTagValue(record, tag));
}

} // namespace

Box readBox(std::string_view record) {
    return {boxValue(record, "X1"), boxValue(record, "Y1"), boxValue(record, "X2"),
            boxValue(record, "Y2")};
}

// The reference is to the member itself, so a later call after a change, or take, alters what the
// caller holds. Only versions are compared, so one object must stay with one list.
const std::vector<Box>& ParsedBoxes::of(const TextList& list) {
    if (version_ == list.version())
        return boxes_;
    if (list.changesSince(version_, changes_))
        follow(list);
    else
        matchUp(list);
    // Set last, since changesSince needs the version the copies still stand at.
    version_ = list.version();
    return boxes_;
}

// The boxes are stamped as current without a check, so they must match the list as it stands.
// Surplus boxes are dropped and missing ones become zero boxes.
void ParsedBoxes::take(const TextList& list, std::vector<Box> boxes) {
    boxes_ = std::move(boxes);
    boxes_.resize(static_cast<size_t>(list.count()));
    stamps_.resize(boxes_.size());
    for (size_t i = 0; i < stamps_.size(); ++i)
        stamps_[i] = list.stamp(static_cast<int>(i));
    version_ = list.version();
}

void ParsedBoxes::follow(const TextList& list) {
    // Replayed in order, as each index counts from the list as the changes before it left it.
    for (const TextList::Change& change : changes_) {
        const auto at = static_cast<size_t>(change.index);
        if (change.kind == TextList::Change::Kind::Removed && at < boxes_.size()) {
            boxes_.erase(boxes_.begin() + change.index);
            stamps_.erase(stamps_.begin() + change.index);
        } else if (change.kind == TextList::Change::Kind::Inserted && at <= boxes_.size()) {
            // Read below, as its stamp is none.
            boxes_.insert(boxes_.begin() + change.index, Box{});
            stamps_.insert(stamps_.begin() + change.index, 0);
        }
    }
    // New slots hold a zero box, which is what the empty text reads as.
    boxes_.resize(static_cast<size_t>(list.count()));
    stamps_.resize(static_cast<size_t>(list.count()));
    // An entry skipped above leaves stamps out of place, and this comparison reads those lines
    // again.
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (stamps_[i] != list.stamp(static_cast<int>(i)))
            read(list, i);
}

void ParsedBoxes::matchUp(const TextList& list) {
    std::vector<Box> oldBoxes = std::move(boxes_);
    std::vector<std::uint64_t> oldStamps = std::move(stamps_);
    const auto n = static_cast<size_t>(list.count());
    boxes_.assign(n, Box{});
    stamps_.assign(n, 0);
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::uint64_t stamp = list.stamp(static_cast<int>(i));
        const size_t last = std::min(oldStamps.size(), next + kLookAhead);
        size_t k = next;
        while (k < last && oldStamps[k] != stamp)
            ++k;
        if (k < last) {
            boxes_[i] = oldBoxes[k];
            stamps_[i] = stamp;
            next = k + 1;
        } else {
            read(list, i);
            // Lines put in before the old one at next leave that one for a line shortly after.
            bool putIn = false;
            for (size_t ahead = i + 1; ahead <= std::min(n - 1, i + kLookAhead); ++ahead)
                putIn = putIn || (next < oldStamps.size() &&
                                  list.stamp(static_cast<int>(ahead)) == oldStamps[next]);
            if (!putIn)
                next = std::min(next + 1, oldStamps.size());
        }
    }
}

void ParsedBoxes::read(const TextList& list, size_t i) {
    const int line = static_cast<int>(i);
    boxes_[i] = readBox(list.line(line));
    stamps_[i] = list.stamp(line);
}

} // namespace virlo
