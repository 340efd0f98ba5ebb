#include "core/codec.h"

#include "core/store.h"

namespace virlo {
namespace {
constexpr std::string_view kLongDescription = "longDescription";
}

TagSpan findTag(std::string_view record, std::string_view tag) {
    std::string open = "<" + std::string(tag) + ">";
    std::string close = "</" + std::string(tag) + ">";
    size_t s = record.find(open);
    size_t e = record.find(close);
    TagSpan span;
    if (s == std::string_view::npos || e == std::string_view::npos)
        return span;
    span.valueStart = s + open.size();
    span.closeStart = e;
    span.found = e >= span.valueStart;
    return span;
}

std::string getTagValue(std::string_view record, std::string_view tag) {
    if (record.empty())
        return {};
    TagSpan span = findTag(record, tag);
    if (!span.found || span.closeStart == span.valueStart)
        return {};
    return std::string(record.substr(span.valueStart, span.closeStart - span.valueStart));
}

std::string setTagValue(std::string_view record, std::string_view tag, std::string_view value) {
    if (record.empty())
        return {};
    TagSpan span = findTag(record, tag);
    if (!span.found)
        return std::string(record);
    std::string out;
    out.reserve(record.size() + value.size());
    out.append(record.substr(0, span.valueStart));
    out.append(value);
    out.append(record.substr(span.closeStart));
    return out;
}

std::string getTagValue(const Store& store, std::string_view record, std::string_view tag) {
    if (record.empty())
        return {};
    if (tag == kLongDescription) {
        int i = store.firstItemIndexOf(record);
        if (i >= 0)
            return store.getLongDescription(i);
    }
    return getTagValue(record, tag);
}

std::string setTagValue(Store& store, std::string_view record, std::string_view tag,
                        std::string_view value) {
    if (record.empty())
        return {};
    if (tag == kLongDescription) {
        int i = store.firstItemIndexOf(record);
        if (i >= 0) {
            store.setLongDescription(i, std::string(value));
            return std::string(record);
        }
    }
    return setTagValue(record, tag, value);
}

} // namespace virlo
