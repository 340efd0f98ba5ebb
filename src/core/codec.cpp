/*
 * Reads and replaces the value between a tag pair in a text record. All access rests on findTag,
 * which gives the value's bounds as offsets into the record. The overloads that take a Store first
 * send the long description to the store's item for that record, and fall back to the record's own
 * text when there is none.
 */
#include "core/codec.h"

#include "core/store.h"

namespace virlo {
namespace {
constexpr std::string_view kLongDescription = "longDescription";
}

namespace {

// "<tag>" or "</tag>" without a heap allocation for the usual short tag names; every field
// read goes through here, so the search texts are built on the stack.
class TagText {
public:
    TagText(std::string_view tag, bool closing) {
        const size_t length = tag.size() + (closing ? 3 : 2);
        // A closing tag adds three characters and an opening one two, so names of up to 45
        // characters fit in small_ either way.
        char* out = length <= sizeof small_ ? small_ : (large_.resize(length), large_.data());
        size_t k = 0;
        out[k++] = '<';
        if (closing)
            out[k++] = '/';
        tag.copy(out + k, tag.size());
        out[length - 1] = '>';
        text_ = std::string_view(out, length);
    }
    // text_ points into the object's own buffer, so a copy would still view the old one.
    TagText(const TagText&) = delete;
    TagText& operator=(const TagText&) = delete;
    std::string_view view() const { return text_; }

private:
    char small_[48];
    std::string large_;
    std::string_view text_;
};

} // namespace

// Both searches start at the beginning of the record and take the first match. In "<a>xy</a>" the
// value starts at 3 and the closing tag at 5. A closing tag that stands before the opening one
// gives found as false.
TagSpan findTag(std::string_view record, std::string_view tag) {
    const TagText open(tag, false);
    const TagText close(tag, true);
    size_t s = record.find(open.view());
    size_t e = record.find(close.view());
    TagSpan span;
    if (s == std::string_view::npos || e == std::string_view::npos)
        return span;
    span.valueStart = s + open.view().size();
    span.closeStart = e;
    span.found = e >= span.valueStart;
    return span;
}

// The result is a view into record and lives no longer than its text. A missing tag and an empty
// value both give an empty view.
std::string_view tagValueIn(std::string_view record, std::string_view tag) {
    if (record.empty())
        return {};
    TagSpan span = findTag(record, tag);
    if (!span.found || span.closeStart == span.valueStart)
        return {};
    return record.substr(span.valueStart, span.closeStart - span.valueStart);
}

std::string getTagValue(std::string_view record, std::string_view tag) {
    return std::string(tagValueIn(record, tag));
}

std::string setTagValue(std::string_view record, std::string_view tag, std::string_view value) {
    if (record.empty())
        return {};
    TagSpan span = findTag(record, tag);
    // A tag that is not there is not added; the record comes back unchanged.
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
            // The new text is now in the store, so the record is returned as it was.
            return std::string(record);
        }
    }
    return setTagValue(record, tag, value);
}

} // namespace virlo
