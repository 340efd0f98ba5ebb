// The fixed layouts of the store's records: item records (fields joined by CR LF TAB), link
// records, and the two placeholder box records a cell or link holds until it is first drawn.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

inline constexpr std::string_view kCrlfTab = "\r\n\t";
// Held by cells and loaded links until drawn; it has no tags, so every coordinate reads 0.
inline constexpr std::string_view kPlainBoxPlaceholder = "X1: 0 Y1: 0 X2: 0 Y2: 0";
// Held by a link the user has just made, until it is drawn.
inline constexpr std::string_view kTaggedBoxPlaceholder =
    "<X1>0</X1><Y1>0</Y1><X2>0</X2><Y2>0</Y2>";

struct ItemFields {
    std::string positionX; // already in number-text form
    std::string positionY;
    std::string methodName;
    std::string shortDescription;
    std::string cellColor;
    std::string cellFillStyle;
};

std::string makeItemRecord(const ItemFields& fields);
std::string makeLinkRecord(std::string_view source, std::string_view target);
// "<X1>x1</X1><Y1>y1</Y1><X2>x2</X2><Y2>y2</Y2>" from four number texts.
std::string makeBoxRecord(std::string_view x1, std::string_view y1, std::string_view x2,
                          std::string_view y2);

} // namespace virlo
