// The main window's client area when the program starts. The board takes this size until a
// plan gives it its own, also in the exporter, which has no window at all.
#pragma once

#include "platform/toolkit.h"

namespace virlo {

// In twips (1/1440 inch).
inline constexpr int kClientWidthTwips = 14505;
inline constexpr int kClientHeightTwips = 9840;

// The same area in window units (millimetres).
inline ClientArea startClientArea() {
    constexpr float kMmPerTwip = 25.4f / 1440.0f;
    return {kClientWidthTwips * kMmPerTwip, kClientHeightTwips * kMmPerTwip};
}

} // namespace virlo
