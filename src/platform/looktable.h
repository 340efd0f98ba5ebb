// The pens, fills and fonts a picture's operations are drawn with, each kept once, so that an
// operation holds only the number of its look.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/chunkedlist.h"
#include "platform/penstate.h"

namespace virlo {

class LookTable {
public:
    // The number of the look, added when it is new. Operations of one kind mostly share the
    // look of the one before, so the last number given for each habit (0 to 3, the caller's
    // choice) is tried first.
    std::uint32_t numberOf(const Pen& pen, const Fill& fill, const Font& font, size_t habit);
    // Looks never move while the table is not cleared, so a reader may keep a reference.
    const PenLook& operator[](std::uint32_t number) const { return looks_[number]; }
    void clear();

private:
    struct Hash {
        size_t operator()(const PenLook& look) const;
    };
    ChunkedList<PenLook, 256> looks_;
    std::unordered_map<PenLook, std::uint32_t, Hash> numbers_;
    static constexpr size_t kHabits = 4;
    std::uint32_t lastNumber_[kHabits] = {};
};

} // namespace virlo
