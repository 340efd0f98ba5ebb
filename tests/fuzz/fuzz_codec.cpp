// getTagValue and setTagValue on arbitrary records, tags and values (the input split at its
// first two NUL bytes), and numberValue on the values. A value set where the tag stands reads
// back as set unless it holds the closing tag itself; a record without the tag is left as it
// was; a number written reads back as the text written.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/codec.h"
#include "core/numbers.h"
#include "fuzz/fuzzapp.h"

using namespace virlo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    const size_t second = first == std::string_view::npos ? first : input.find('\0', first + 1);
    const std::string_view record = input.substr(0, first);
    const std::string_view tag = first == std::string_view::npos
                                     ? "methodName"
                                     : input.substr(first + 1, second - first - 1);
    const std::string_view value =
        second == std::string_view::npos ? std::string_view("x") : input.substr(second + 1);

    const TagSpan span = findTag(record, tag);
    const std::string got = getTagValue(record, tag);
    if (span.found && got != record.substr(span.valueStart, span.closeStart - span.valueStart))
        fuzz::fail("getTagValue does not give the text between the tags");
    if (!span.found && !got.empty())
        fuzz::fail("getTagValue found a value without its tags");

    const std::string set = setTagValue(record, tag, value);
    if (!span.found && set != record)
        fuzz::fail("setTagValue changed a record without the tag");
    const std::string close = "</" + std::string(tag) + ">";
    if (span.found && !record.empty() && value.find(close) == std::string_view::npos &&
        getTagValue(set, tag) != value)
        fuzz::fail("a value set does not read back");

    const float f = numberFloat(value);
    if (!std::isfinite(f))
        fuzz::fail("numberFloat gave a value that is not finite");
    // Seven digits do not hold every float, but what is written once reads back as itself, so
    // a file written, read and written again does not change.
    const std::string written = numberText(f);
    if (numberText(numberFloat(written)) != written)
        fuzz::fail("a float written does not read back as written: " + written);
    const std::int32_t n = roundToInt32(numberValue(value));
    if (roundToInt32(numberValue(numberText(int{n}))) != n)
        fuzz::fail("an integer written does not read back");
    return 0;
}
