#include "core/records.h"

namespace virlo {
namespace {
std::string field(std::string_view tag, std::string_view value) {
    std::string out;
    out.reserve(tag.size() * 2 + value.size() + 5);
    out.append("<").append(tag).append(">").append(value).append("</").append(tag).append(">");
    return out;
}
} // namespace

std::string makeItemRecord(const ItemFields& f) {
    std::string sep(kCrlfTab);
    return field("positionX", f.positionX) + sep + field("positionY", f.positionY) + sep +
           field("methodName", f.methodName) + sep + field("shortDescription", f.shortDescription) +
           sep + field("cellColor", f.cellColor) + sep + field("cellFillStyle", f.cellFillStyle);
}

std::string makeLinkRecord(std::string_view source, std::string_view target) {
    return field("linkSource", source) + field("linkTarget", target);
}

std::string makeBoxRecord(std::string_view x1, std::string_view y1, std::string_view x2,
                          std::string_view y2) {
    return field("X1", x1) + field("Y1", y1) + field("X2", x2) + field("Y2", y2);
}

} // namespace virlo
