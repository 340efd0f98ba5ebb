/*
 * Numbers distinct looks by their index in a list, with a hash map leading from a look back to its
 * number. A look equal to the habit's last one is found by comparison alone, without hashing or
 * copying its font name.
 */
#include "platform/looktable.h"

#include <bit>
#include <functional>
#include <string_view>

namespace virlo {

size_t LookTable::Hash::operator()(const PenLook& look) const {
    size_t h = std::hash<std::string_view>()(look.font.name);
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    mix(static_cast<std::uint32_t>(look.pen.width));
    mix(static_cast<std::uint64_t>(look.pen.style));
    mix(static_cast<std::uint32_t>(look.pen.color));
    mix(static_cast<std::uint32_t>(look.fill.pattern));
    mix(static_cast<std::uint32_t>(look.fill.color));
    mix(look.font.bold);
    // Both zeros are the same size.
    mix(look.font.size == 0 ? 0 : std::bit_cast<std::uint32_t>(look.font.size));
    return h;
}

std::uint32_t LookTable::numberOf(const Pen& pen, const Fill& fill, const Font& font,
                                  size_t habit) {
    std::uint32_t& last = lastNumber_[habit % kHabits];
    // Fails on an empty table, where the remembered 0 is not yet an index.
    if (last < looks_.size()) {
        const PenLook& known = looks_[last];
        if (known.pen == pen && known.fill == fill && known.font == font)
            return last;
    }
    PenLook look{pen, fill, font};
    // The map copies the key, leaving look intact for the move below. With three looks stored, a
    // new one gets 3, its index once appended.
    const auto [at, added] = numbers_.try_emplace(look, static_cast<std::uint32_t>(looks_.size()));
    if (added)
        looks_.push_back(std::move(look));
    last = at->second;
    return last;
}

void LookTable::clear() {
    looks_.clear();
    numbers_.clear();
    for (std::uint32_t& last : lastNumber_)
        last = 0;
}

} // namespace virlo
