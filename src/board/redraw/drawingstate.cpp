#include "board/redraw/drawingstate.h"

namespace virlo {

DrawingState DrawingState::of(const Surface& canvas) {
    return {canvas.pen(),      canvas.fill(),     canvas.bold(),
            canvas.fontSize(), canvas.currentX(), canvas.currentY()};
}

void DrawingState::restore(Surface& canvas) const {
    canvas.setPenWidth(pen.width);
    canvas.setPenStyle(pen.style);
    canvas.setPenColor(pen.color);
    canvas.setFillPattern(fill.pattern);
    canvas.setFillColor(fill.color);
    canvas.setBold(bold);
    canvas.setFontSize(fontSize);
    canvas.setCurrentPosition(x, y);
}

void DrawingState::restoreAfter(Surface& canvas, bool drewNothing) const {
    DrawingState after = *this;
    if (drewNothing) {
        after.x = canvas.currentX();
        after.y = canvas.currentY();
    }
    after.restore(canvas);
}

size_t DrawingStates::Hash::operator()(const DrawingState& s) const {
    size_t h = std::hash<std::int32_t>{}(s.pen.color);
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<int>{}(s.pen.width));
    mix(static_cast<size_t>(s.pen.style));
    mix(std::hash<int>{}(s.fill.pattern));
    mix(std::hash<std::int32_t>{}(s.fill.color));
    mix(s.bold ? 1 : 0);
    mix(std::hash<float>{}(s.fontSize));
    return h;
}

std::uint32_t DrawingStates::idOf(const DrawingState& state) {
    if (last_ < states_.size() && states_[last_].sameBefore(state))
        return last_;
    auto [it, added] = ids_.try_emplace(state, static_cast<std::uint32_t>(states_.size()));
    if (added) {
        states_.push_back(state);
        states_.back().x = 0;
        states_.back().y = 0;
    }
    last_ = it->second;
    return last_;
}

} // namespace virlo
