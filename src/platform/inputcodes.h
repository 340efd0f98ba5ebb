// The board's input as its handlers see it: pointer buttons and modifier keys as sets compared
// as a whole, and the virtual key codes of the keys the board answers.
#pragma once

namespace virlo {

inline constexpr int kLeft = 1, kRight = 2, kMiddle = 4; // buttons
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4;    // modifiers
inline constexpr int kDelete = 46, kF5 = 116;
inline constexpr int kDigit1 = 49; // the digits 1..9 of the main keyboard row are 49..57
// The keys that move about the board and open what the selected cell offers.
inline constexpr int kTab = 9, kEnter = 13;
inline constexpr int kLeftArrow = 37, kUpArrow = 38, kRightArrow = 39, kDownArrow = 40;
inline constexpr int kMenuKey = 93; // the context-menu key
inline constexpr int kF2 = 113, kF10 = 121;

} // namespace virlo
