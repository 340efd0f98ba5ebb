#include "board/redraw/drawingstate.h"

#include <functional>

namespace virlo {

// The bindings name every member of a look, so the build stops here when PenLook or Font gains
// one that these two do not compare and put back.
bool sameDrawingLook(const PenLook& a, const PenLook& b) {
    const auto& [pen, fill, font] = a;
    const auto& [name, bold, size] = font;
    (void)name;
    return pen == b.pen && fill == b.fill && bold == b.font.bold && size == b.font.size;
}

void restoreAfter(Surface& canvas, const PenLook& look, float x, float y, bool drewNothing) {
    const auto& [pen, fill, font] = look;
    const auto& [name, bold, size] = font;
    (void)name;
    canvas.setPenWidth(pen.width);
    canvas.setPenStyle(pen.style);
    canvas.setPenColor(pen.color);
    canvas.setFillPattern(fill.pattern);
    canvas.setFillColor(fill.color);
    canvas.setBold(bold);
    canvas.setFontSize(size);
    if (!drewNothing)
        canvas.setCurrentPosition(x, y);
}

// A hash of the parts that tell looks apart on a board; looks the same for sameDrawingLook hash
// alike.
size_t DrawingStates::Hash::operator()(const PenLook& look) const {
    size_t h = std::hash<std::int32_t>{}(look.pen.color);
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<int>{}(look.pen.width));
    mix(static_cast<size_t>(look.pen.style));
    mix(std::hash<int>{}(look.fill.pattern));
    mix(std::hash<std::int32_t>{}(look.fill.color));
    mix(look.font.bold ? 1 : 0);
    mix(std::hash<float>{}(look.font.size));
    return h;
}

std::uint32_t DrawingStates::idOf(const PenLook& look) {
    if (last_ < looks_.size() && sameDrawingLook(looks_[last_], look))
        return last_;
    auto [it, added] = ids_.try_emplace(look, static_cast<std::uint32_t>(looks_.size()));
    if (added)
        looks_.push_back(look);
    last_ = it->second;
    return last_;
}

} // namespace virlo
