#include "core/lineindex.h"

#include "core/codec.h"

namespace virlo {

std::string LineIndex::keyOf(const std::string& line) const {
    return keyTag_.empty() ? line : std::string(tagValueIn(line, keyTag_));
}

void LineIndex::add(std::string key, int index, bool newLine) {
    if (newLine) {
        if (!keyTag_.empty())
            keys_.push_back(key);
        found_.push_back(false);
    }
    auto [it, added] = indexOf_.try_emplace(std::move(key), index);
    if (!added && wins_ == Wins::Last) {
        found_[static_cast<size_t>(it->second)] = false;
        it->second = index;
    }
    found_[static_cast<size_t>(it->second)] = true;
}

bool LineIndex::isFound(const TextList& list, int i) {
    follow(list);
    return i >= 0 && i < count_ && found_[static_cast<size_t>(i)];
}

void LineIndex::rebuild(const TextList& list) {
    indexOf_.clear();
    keys_.clear();
    found_.clear();
    count_ = 0;
    for (const std::string& line : list.lines())
        add(keyOf(line), count_++);
}

// The changes since the last look, applied in place when they are appends, replacements that
// kept their key, single removals and lines put in; false when the index must be built again.
bool LineIndex::followChanges(const TextList& list) {
    using Kind = TextList::Change::Kind;
    if (!list.changesSince(version_, changed_))
        return false;
    // An added line's key is read from the list as it is now, which is the line as it was
    // added only while no line before it has gone or come since.
    size_t lastShift = 0;
    for (size_t k = 0; k < changed_.size(); ++k)
        if (changed_[k].kind != Kind::Set)
            lastShift = k + 1;
    for (size_t k = 0; k < changed_.size(); ++k) {
        const TextList::Change& change = changed_[k];
        const int i = change.index;
        const bool added =
            change.kind == Kind::Inserted || (change.kind == Kind::Set && i == count_);
        if (added && k + 1 < lastShift)
            return false;
        if (change.kind == Kind::Removed) {
            if (keyTag_.empty() || i >= count_)
                return false;
            removeLine(i);
        } else if (change.kind == Kind::Inserted) {
            if (keyTag_.empty() || i > count_)
                return false;
            insertLine(i, keyOf(list.line(i)));
        } else if (i == count_) {
            add(keyOf(list.line(i)), count_++);
        } else if (i > count_ || keyTag_.empty() ||
                   keys_[static_cast<size_t>(i)] != tagValueIn(list.line(i), keyTag_)) {
            return false;
        }
    }
    return count_ == list.count();
}

// A line put in at i: the lines from i on move down by one, and it is found for its key when it
// comes before (first wins) or after (last wins) the line found so far.
void LineIndex::insertLine(int i, std::string key) {
    for (auto& entry : indexOf_)
        if (entry.second >= i)
            ++entry.second;
    keys_.insert(keys_.begin() + i, key);
    found_.insert(found_.begin() + i, false);
    ++count_;
    auto [it, added] = indexOf_.try_emplace(std::move(key), i);
    if (!added) {
        if (wins_ == Wins::Last ? i < it->second : i > it->second)
            return;
        found_[static_cast<size_t>(it->second)] = false;
        it->second = i;
    }
    found_[static_cast<size_t>(i)] = true;
}

// Line i gone: later lines move up by one, and its key goes to the next line that has it.
void LineIndex::removeLine(int i) {
    const std::string key = std::move(keys_[static_cast<size_t>(i)]);
    keys_.erase(keys_.begin() + i);
    found_.erase(found_.begin() + i);
    --count_;
    auto gone = indexOf_.find(key);
    const bool heldIt = gone != indexOf_.end() && gone->second == i;
    for (auto& entry : indexOf_)
        if (entry.second > i)
            --entry.second;
    if (!heldIt)
        return;
    indexOf_.erase(gone);
    for (int k = 0; k < count_; ++k)
        if (keys_[static_cast<size_t>(k)] == key)
            add(key, k, false);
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
    return findAsFollowed(key);
}

int LineIndex::findAsFollowed(std::string_view key) const {
    auto it = indexOf_.find(key);
    return it == indexOf_.end() ? -1 : it->second;
}

std::uint64_t LineIndex::answersVersion(const TextList& list) {
    follow(list);
    return answersVersion_;
}

} // namespace virlo
