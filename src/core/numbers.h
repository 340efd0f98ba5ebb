// Number texts of records and files: a leading space for values of zero and more, "." as the
// decimal point whatever the locale, no zero before the point. Plus the half-to-even roundings
// that callers use to narrow what numberValue reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace virlo {

std::string numberText(int value);
std::string numberText(float value);  // shortest of 1..7 significant digits giving the float back
std::string numberText(double value); // shortest of 1..15 significant digits

// Reads the number at the start of text; spaces, tabs and line feeds are skipped anywhere in it.
// Text without a leading number gives 0. A number too large for a double saturates; one too
// small reads as 0 with its sign.
double numberValue(std::string_view text);

// Narrowing to a 32-bit float for positions and widths: what does not fit saturates to the
// largest finite float, so every size computed from it stays finite.
float narrowToFloat(double value);
float numberFloat(std::string_view text); // narrowToFloat(numberValue(text))

// Half to even, clamped to the target range.
std::int16_t roundToInt16(double value);
std::int32_t roundToInt32(double value);

} // namespace virlo
