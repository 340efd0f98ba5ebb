// The board's input as its handlers see it: pointer buttons and modifier keys as sets compared
// as a whole, and the virtual key codes of the keys the board answers.
#pragma once

namespace virlo {

inline constexpr int kLeft = 1, kRight = 2, kMiddle = 4; // buttons
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4;    // modifiers
inline constexpr int kDelete = 46, kF5 = 116;
inline constexpr int kDigit1 = 49; // the digits 1..9 of the main keyboard row are 49..57

} // namespace virlo
