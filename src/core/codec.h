// The tagged record codec: fields are "<tag>value</tag>" found by plain text search (first
// opening tag, first closing tag), with no nesting and no escaping. The overloads that take the
// store route the pseudo-tag "longDescription" to the long-description table.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

class Store;

// Plain field access, for records that are not item records (box and link records, files).
std::string getTagValue(std::string_view record, std::string_view tag);
// The same value as a view into the record, for reading without a copy.
std::string_view tagValueIn(std::string_view record, std::string_view tag);
// Returns the record unchanged when it lacks the opening or the closing tag.
std::string setTagValue(std::string_view record, std::string_view tag, std::string_view value);

// Field access with the long-description route: when tag is "longDescription" and record is a
// line of itemList, the slot of the first such line is read or written.
std::string getTagValue(const Store& store, std::string_view record, std::string_view tag);
std::string setTagValue(Store& store, std::string_view record, std::string_view tag,
                        std::string_view value);

// Where a field's value lies inside a record: [valueStart, closeStart). Not found when either
// tag is missing or the closing tag stands before the value.
struct TagSpan {
    bool found = false;
    size_t valueStart = 0;
    size_t closeStart = 0;
};
TagSpan findTag(std::string_view record, std::string_view tag);

} // namespace virlo
