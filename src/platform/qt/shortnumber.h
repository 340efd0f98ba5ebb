// Numbers as the vector pictures (SVG, PDF) write them: rounded to hundredths of a pixel,
// which no renderer tells apart, and as short as that allows.
#pragma once

#include <string>

namespace virlo {

// Rounded to hundredths, without trailing zeros or a leading zero before the point; a value
// that is no number is 0.
void appendShortNumber(std::string& out, double value);

} // namespace virlo
