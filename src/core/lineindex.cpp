#include "core/lineindex.h"

#include "core/codec.h"

namespace virlo {

std::string LineIndex::keyOf(const std::string& line) const {
    return keyTag_.empty() ? line : getTagValue(line, keyTag_);
}

void LineIndex::add(std::string key, int index) {
    if (!keyTag_.empty())
        keys_.push_back(key);
    if (wins_ == Wins::First)
        indexOf_.try_emplace(std::move(key), index);
    else
        indexOf_.insert_or_assign(std::move(key), index);
}

void LineIndex::rebuild(const TextList& list) {
    indexOf_.clear();
    keys_.clear();
    count_ = 0;
    for (const std::string& line : list.lines())
        add(keyOf(line), count_++);
}

// The changes since the last look, applied in place when they are appends or replacements that
// kept their key; false when the index must be built again.
bool LineIndex::followChanges(const TextList& list) {
    if (!list.changedSince(version_, changed_))
        return false;
    for (int i : changed_) {
        const std::string& line = list.line(i);
        if (i == count_) {
            add(keyOf(line), count_++);
        } else if (i < count_ && !keyTag_.empty() &&
                   keys_[static_cast<size_t>(i)] == getTagValue(line, keyTag_)) {
            continue;
        } else {
            return false;
        }
    }
    return count_ == list.count();
}

void LineIndex::follow(const TextList& list) {
    if (version_ == list.version())
        return;
    const int before = count_;
    const bool followed = followChanges(list);
    if (!followed)
        rebuild(list);
    if (!followed || count_ != before)
        ++answersVersion_;
    version_ = list.version();
}

int LineIndex::find(const TextList& list, std::string_view key) {
    follow(list);
    auto it = indexOf_.find(key);
    return it == indexOf_.end() ? -1 : it->second;
}

std::uint64_t LineIndex::answersVersion(const TextList& list) {
    follow(list);
    return answersVersion_;
}

} // namespace virlo
