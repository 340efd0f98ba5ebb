// The scanner that reads a project text: the header's settings, then every method and link
// element, each looked for right after the previous one's closing tag as the format has it.
// Big texts are searched and cut up on threads, with the answers of one search from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace virlo {

// What the scanner finds in a project text, before it goes into the store.
struct ScannedMethod {
    std::string record; // the element's content with the long-description element cut out
    std::string longDescription;
};
struct ScannedProject {
    std::string projectName;
    std::string projectDescription;
    float minimumCellWidth = 0;
    float maximumCellWidth = 0;
    std::int16_t nameFontSize = 0;
    std::int16_t infoFontSize = 0;
    std::string fontName;
    std::vector<ScannedMethod> methods;
    std::vector<std::string> links; // untrimmed, as they stand between the tags

    // Any of the four numbers below 1, which is also what a text without them gives.
    bool settingsInvalid() const;
};
ScannedProject scanProjectText(std::string_view doc);

// The same, the text searched in pieces of chunkBytes (at least 1) and the elements cut out
// in runs of elementsPerChunk, so that a test can make the pieces small.
ScannedProject scanProjectText(std::string_view doc, size_t chunkBytes, size_t elementsPerChunk);

} // namespace virlo
