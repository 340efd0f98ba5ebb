#include "core/records.h"

#include <initializer_list>

namespace virlo {
namespace {

struct Field {
    std::string_view tag, value;
};

// "<tag>value</tag>" for each field, joined by separator, in a string of exactly that size: a
// store holds hundreds of thousands of these, and a string grown by appending keeps up to
// twice the room it needs.
std::string joinFields(std::initializer_list<Field> fields, std::string_view separator = {}) {
    size_t size = separator.size() * (fields.size() - 1);
    for (const Field& f : fields)
        size += f.tag.size() * 2 + f.value.size() + 5;
    std::string out;
    out.reserve(size);
    for (const Field& f : fields) {
        if (!out.empty())
            out.append(separator);
        out.append("<").append(f.tag).append(">").append(f.value);
        out.append("</").append(f.tag).append(">");
    }
    return out;
}

} // namespace

std::string makeItemRecord(const ItemFields& f) {
    return joinFields({{"positionX", f.positionX},
                       {"positionY", f.positionY},
                       {"methodName", f.methodName},
                       {"shortDescription", f.shortDescription},
                       {"cellColor", f.cellColor},
                       {"cellFillStyle", f.cellFillStyle}},
                      kCrlfTab);
}

std::string makeLinkRecord(std::string_view source, std::string_view target) {
    return joinFields({{"linkSource", source}, {"linkTarget", target}});
}

std::string makeBoxRecord(std::string_view x1, std::string_view y1, std::string_view x2,
                          std::string_view y2) {
    return joinFields({{"X1", x1}, {"Y1", y1}, {"X2", x2}, {"Y2", y2}});
}

} // namespace virlo
