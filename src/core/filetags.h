// The texts a project file's reader searches for: the marks of its method and link elements,
// the tags of its first lines, and the fields of the item and link records inside the
// elements. The file has no escaping, so a text holding one of them is cut, or spills into the
// texts after it, when the file is read again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace virlo {

inline constexpr std::string_view kLongDescriptionOpen = "<longDescription";
inline constexpr std::string_view kLongDescriptionClose = "</longDescription>";

// Searched for as they stand; the long description's opening is found without its ">".
inline constexpr std::string_view kScannerMarks[] = {"<userMethod>",       "</userMethod>",
                                                     "<userLink>",         "</userLink>",
                                                     kLongDescriptionOpen, kLongDescriptionClose};

// The tags of the file's first lines, each found at its first occurrence in the whole text.
inline constexpr std::string_view kHeaderTags[] = {
    "projectName",  "projectDescription", "minimumCellWidth", "maximumCellWidth",
    "nameFontSize", "infoFontSize",       "fontName"};

// The fields of item and link records, found inside the record.
inline constexpr std::string_view kRecordTags[] = {"positionX",        "positionY", "methodName",
                                                   "shortDescription", "cellColor", "cellFillStyle",
                                                   "linkSource",       "linkTarget"};

// The kinds of tag a text is searched for, to be combined.
inline constexpr unsigned kElementMark = 1; // kScannerMarks
inline constexpr unsigned kHeaderTag = 2;   // <tag> or </tag> of kHeaderTags
inline constexpr unsigned kRecordTag = 4;   // <tag> or </tag> of kRecordTags

// The first tag of the kinds asked for that text holds, as it stands in the text
// ("</userMethod>", "<projectName>", "<longDescription>"); nullopt when it holds none. Read at
// each "<" only, so records full of their own tags cost one pass.
std::optional<std::string> fileTagIn(std::string_view text, unsigned kinds);

} // namespace virlo
