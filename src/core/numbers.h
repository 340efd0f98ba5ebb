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
// Text without a leading number gives 0.
double numberValue(std::string_view text);

// Half to even, clamped to the target range.
std::int16_t roundToInt16(double value);
std::int32_t roundToInt32(double value);

} // namespace virlo
