// What a screen reader says of a cell besides its name: its summary, its colour and fill
// pattern, and the methods it uses and is used by, as Norwegian sentences.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace virlo {

// The description of the cell whose item record is given, e.g. "Leser bilaget. Farge: blå.
// Fylltype: rutenett. Bruker lesBilag, saldo. Brukes av main." The names are those its links
// name, in their order; a name given twice is said once, and a sentence without names is left
// out.
std::string cellDescription(std::string_view record, std::span<const std::string_view> uses,
                            std::span<const std::string_view> usedBy);

// A colour as it is said: the name of a colour key, else its red, green and blue.
std::string colourDescription(std::int32_t colour);
// A fill pattern as it is said: the name of a fill key, "ingen" for none.
std::string fillDescription(int pattern);

} // namespace virlo
