#include "board/findindex.h"

#include <unordered_map>

#include "app/app.h"
#include "core/casefold.h"
#include "core/codec.h"

namespace virlo {
namespace {

// Lines put in or taken out one by one each move every later copy; past this many, finding the
// copies by their stamps in one pass is cheaper.
constexpr size_t kMostShiftsFollowed = 16;

} // namespace

void FindIndex::foldItem(const std::string& line, std::string& folded, size_t& split) {
    folded = foldedCase(tagValueIn(line, "methodName"));
    split = folded.size();
    folded += foldedCase(tagValueIn(line, "shortDescription"));
}

void FindIndex::foldProcedure(const std::string& line, std::string& folded, size_t& split) {
    folded = foldedCase(line);
    split = folded.size();
}

std::vector<int> FindIndex::cellsHolding(const App& app, std::string_view foldedQuery) {
    std::vector<int> cells;
    if (foldedQuery.empty())
        return cells;
    items_.follow(app.store.itemList);
    procedures_.follow(app.store.longDescriptionList());
    const int count = app.store.itemList.count();
    for (int i = 0; i < count; ++i) {
        const auto line = static_cast<size_t>(i);
        if (items_.holds(line, foldedQuery) || procedures_.holds(line, foldedQuery))
            cells.push_back(i);
    }
    return cells;
}

bool FindIndex::FoldedLines::holds(size_t i, std::string_view foldedQuery) const {
    if (i >= folded_.size())
        return false;
    const std::string_view text = folded_[i];
    const size_t split = splits_[i];
    return text.substr(0, split).find(foldedQuery) != std::string_view::npos ||
           text.substr(split).find(foldedQuery) != std::string_view::npos;
}

void FindIndex::FoldedLines::follow(const TextList& list) {
    if (version_ == list.version())
        return;
    if (!followChanges(list))
        matchUp(list);
    const auto count = static_cast<size_t>(list.count());
    folded_.resize(count);
    splits_.resize(count, 0);
    stamps_.resize(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const std::uint64_t stamp = list.stamp(static_cast<int>(i));
        if (stamps_[i] != stamp) {
            fold_(list.line(static_cast<int>(i)), folded_[i], splits_[i]);
            stamps_[i] = stamp;
        }
    }
    version_ = list.version();
}

void FindIndex::FoldedLines::insertUnfolded(size_t i) {
    folded_.insert(folded_.begin() + static_cast<std::ptrdiff_t>(i), std::string());
    splits_.insert(splits_.begin() + static_cast<std::ptrdiff_t>(i), 0);
    stamps_.insert(stamps_.begin() + static_cast<std::ptrdiff_t>(i), 0);
}

bool FindIndex::FoldedLines::followChanges(const TextList& list) {
    if (!list.changesSince(version_, changes_))
        return false;
    size_t shifts = 0;
    for (const TextList::Change& c : changes_)
        if (c.kind != TextList::Change::Kind::Set && ++shifts > kMostShiftsFollowed)
            return false;
    for (const TextList::Change& c : changes_) {
        if (c.index < 0)
            return false;
        const auto i = static_cast<size_t>(c.index);
        switch (c.kind) {
        case TextList::Change::Kind::Set:
            // A line set is folded again below, as its stamp tells; one appended is new here.
            if (i == folded_.size())
                insertUnfolded(i);
            else if (i > folded_.size())
                return false;
            break;
        case TextList::Change::Kind::Inserted:
            if (i > folded_.size())
                return false;
            insertUnfolded(i);
            break;
        case TextList::Change::Kind::Removed:
            if (i >= folded_.size())
                return false;
            folded_.erase(folded_.begin() + static_cast<std::ptrdiff_t>(i));
            splits_.erase(splits_.begin() + static_cast<std::ptrdiff_t>(i));
            stamps_.erase(stamps_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        case TextList::Change::Kind::Unknown:
            return false;
        }
    }
    return true;
}

void FindIndex::FoldedLines::matchUp(const TextList& list) {
    std::unordered_map<std::uint64_t, size_t> copyOf;
    copyOf.reserve(stamps_.size());
    for (size_t k = 0; k < stamps_.size(); ++k)
        if (stamps_[k] != 0)
            copyOf.emplace(stamps_[k], k);
    const auto count = static_cast<size_t>(list.count());
    std::vector<std::string> folded(count);
    std::vector<size_t> splits(count, 0);
    std::vector<std::uint64_t> stamps(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const auto found = copyOf.find(list.stamp(static_cast<int>(i)));
        if (found == copyOf.end())
            continue;
        folded[i] = std::move(folded_[found->second]);
        splits[i] = splits_[found->second];
        stamps[i] = stamps_[found->second];
    }
    folded_ = std::move(folded);
    splits_ = std::move(splits);
    stamps_ = std::move(stamps);
}

} // namespace virlo
