// A lookup from a key to a line of a TextList that gives the same answer as scanning the list
// (first or last match, as chosen). It follows the list by its version: a single append is
// added in place, any other change rebuilds it on the next lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/textlist.h"

namespace virlo {

class LineIndex {
public:
    enum class Wins { First, Last };
    // keyTag empty: the whole line is the key; otherwise the value of that field of the line.
    LineIndex(Wins wins, std::string keyTag = {}) : wins_(wins), keyTag_(std::move(keyTag)) {}

    // Index of the line whose key equals key, or -1.
    int find(const TextList& list, std::string_view key);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::string keyOf(const std::string& line) const;
    void add(const std::string& line, int index);

    Wins wins_;
    std::string keyTag_;
    std::uint64_t version_ = ~std::uint64_t{0};
    int count_ = 0;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> indexOf_;
};

} // namespace virlo
