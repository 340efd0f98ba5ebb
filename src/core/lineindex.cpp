#include "core/lineindex.h"

#include "core/codec.h"

namespace virlo {

std::string_view LineIndex::keyOf(const std::string& line) const {
    return keyTag_.empty() ? std::string_view(line) : tagValueIn(line, keyTag_);
}

std::string_view LineIndex::keyAt(int line) const {
    return keyTag_.empty() ? std::string_view(list_->line(line)) : keys_[static_cast<size_t>(line)];
}

std::uint32_t LineIndex::hashOf(std::string_view key) {
    const size_t hash = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

size_t LineIndex::slotOf(std::string_view key, std::uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot].line >= 0 && (slots_[slot].hash != hash || keyAt(slots_[slot].line) != key))
        slot = (slot + 1) & mask;
    return slot;
}

// Room for that many keys with half the places free, so that a search stops soon.
void LineIndex::makeRoom(size_t keys) {
    if (keys * 2 <= slots_.size())
        return;
    size_t size = 16;
    while (size < keys * 2)
        size *= 2;
    std::vector<Slot> old(size);
    old.swap(slots_);
    const size_t mask = size - 1;
    for (const Slot& entry : old) {
        if (entry.line < 0)
            continue;
        size_t slot = entry.hash & mask;
        while (slots_[slot].line >= 0)
            slot = (slot + 1) & mask;
        slots_[slot] = entry;
    }
}

// Frees a place; the keys after it that would no longer be reached from their own place move
// back into the gap.
void LineIndex::freeSlot(size_t slot) {
    const size_t mask = slots_.size() - 1;
    --used_;
    for (size_t gap = slot, next = (slot + 1) & mask;; next = (next + 1) & mask) {
        slots_[gap].line = -1;
        if (slots_[next].line < 0)
            return;
        const size_t home = slots_[next].hash & mask;
        const bool reachedFromHome =
            gap <= next ? gap < home && home <= next : gap < home || home <= next;
        if (reachedFromHome)
            continue;
        slots_[gap] = slots_[next];
        gap = next;
    }
}

void LineIndex::add(std::string_view key, int index, bool newLine) {
    if (newLine) {
        if (!keyTag_.empty())
            keys_.emplace_back(key);
        found_.push_back(false);
    }
    auto [slot, claimed] = claim(key, index);
    if (!claimed && wins_ == Wins::Last) {
        found_[static_cast<size_t>(slot->line)] = false;
        slot->line = index;
    }
    found_[static_cast<size_t>(slot->line)] = true;
}

std::pair<LineIndex::Slot*, bool> LineIndex::claim(std::string_view key, int line) {
    makeRoom(used_ + 1);
    const std::uint32_t hash = hashOf(key);
    Slot& slot = slots_[slotOf(key, hash)];
    if (slot.line >= 0)
        return {&slot, false};
    slot = {hash, line};
    ++used_;
    return {&slot, true};
}

bool LineIndex::isFound(const TextList& list, int i) {
    follow(list);
    return i >= 0 && i < count_ && found_[static_cast<size_t>(i)];
}

void LineIndex::rebuild(const TextList& list) {
    list_ = &list;
    slots_.clear();
    used_ = 0;
    keys_.clear();
    found_.clear();
    count_ = 0;
    makeRoom(static_cast<size_t>(list.count()));
    if (!keyTag_.empty())
        keys_.reserve(static_cast<size_t>(list.count()));
    found_.reserve(static_cast<size_t>(list.count()));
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
void LineIndex::insertLine(int i, std::string_view key) {
    for (Slot& slot : slots_)
        if (slot.line >= i)
            ++slot.line;
    keys_.emplace(keys_.begin() + i, key);
    found_.insert(found_.begin() + i, false);
    ++count_;
    auto [slot, claimed] = claim(key, i);
    if (!claimed) {
        if (wins_ == Wins::Last ? i < slot->line : i > slot->line)
            return;
        found_[static_cast<size_t>(slot->line)] = false;
        slot->line = i;
    }
    found_[static_cast<size_t>(i)] = true;
}

// Line i gone: later lines move up by one, and its key goes to the next line that has it.
void LineIndex::removeLine(int i) {
    const std::string key = keys_[static_cast<size_t>(i)];
    // Looked up while the kept keys still stand at the lines the table names.
    const size_t gone = slotOf(key, hashOf(key));
    const bool heldIt = slots_[gone].line == i;
    keys_.erase(keys_.begin() + i);
    found_.erase(found_.begin() + i);
    --count_;
    for (Slot& slot : slots_)
        if (slot.line > i)
            --slot.line;
    if (!heldIt)
        return;
    freeSlot(gone);
    for (int k = 0; k < count_; ++k)
        if (keys_[static_cast<size_t>(k)] == key)
            add(key, k, false);
}

void LineIndex::follow(const TextList& list) {
    if (version_ == list.version())
        return;
    list_ = &list;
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
    if (used_ == 0)
        return -1;
    return slots_[slotOf(key, hashOf(key))].line;
}

std::uint64_t LineIndex::answersVersion(const TextList& list) {
    follow(list);
    return answersVersion_;
}

} // namespace virlo
