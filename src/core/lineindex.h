// A lookup from a key to a line of a TextList that gives the same answer as scanning the list
// (first or last match, as chosen). It follows the list by its version: appends are added in
// place; when the key is a field of the line, so are replacements that keep a line's key (a
// cell moved keeps its name), single removals and lines put in; any other change rebuilds it on
// the next lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/textlist.h"

namespace virlo {

class LineIndex {
public:
    enum class Wins { First, Last };
    // keyTag empty: the whole line is the key; otherwise the value of that field of the line.
    LineIndex(Wins wins, std::string keyTag = {}) : wins_(wins), keyTag_(std::move(keyTag)) {}

    // Index of the line whose key equals key, or -1.
    int find(const TextList& list, std::string_view key);
    // What find answers, changing nothing, for several threads at once: right while the list
    // has not changed since the index last followed it.
    int findAsFollowed(std::string_view key) const;
    // A count of the changes to what find answers: while it stays the same, every key is
    // found where it was.
    std::uint64_t answersVersion(const TextList& list);
    // Whether line i is the one find answers for its own key.
    bool isFound(const TextList& list, int i);

private:
    // A place of the open-addressed table: the line found for a key, with the key's hash; line
    // -1 for a free place. The key itself is read from the line, so no name is kept twice.
    struct Slot {
        std::uint32_t hash = 0;
        int line = -1;
    };
    std::string_view keyOf(const std::string& line) const;
    // The key of an indexed line, from the list as followed or, for a field, as kept.
    std::string_view keyAt(int line) const;
    static std::uint32_t hashOf(std::string_view key);
    // The place holding key, or the free one where it would go.
    size_t slotOf(std::string_view key, std::uint32_t hash) const;
    void makeRoom(size_t keys);
    // The place of key, taken for line when the key had none (true then).
    std::pair<Slot*, bool> claim(std::string_view key, int line);
    void freeSlot(size_t slot);
    // newLine: the key of a line just added to the end, kept with the others.
    void add(std::string_view key, int index, bool newLine = true);
    void removeLine(int i);
    void insertLine(int i, std::string_view key);
    void follow(const TextList& list);
    bool followChanges(const TextList& list);
    void rebuild(const TextList& list);

    Wins wins_;
    std::string keyTag_;
    std::uint64_t version_ = ~std::uint64_t{0};
    std::uint64_t answersVersion_ = 0;
    const TextList* list_ = nullptr; // the list last followed
    std::vector<Slot> slots_;        // a power of two long, at most half of them used
    size_t used_ = 0;
    // The key of every line as indexed, kept only when the key is a field: a whole line
    // changes with any replacement anyway.
    std::vector<std::string> keys_;
    std::vector<bool> found_; // by line: the one found for its key
    int count_ = 0;
    std::vector<TextList::Change> changed_;
};

} // namespace virlo
