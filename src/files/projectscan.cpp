#include "files/projectscan.h"

#include <algorithm>
#include <cstring>

#include "core/codec.h"
#include "core/filetags.h"
#include "core/numbers.h"
#include "files/everychunk.h"

namespace virlo {
namespace {

constexpr std::string_view kMethodOpen = kScannerMarks[0];
constexpr std::string_view kMethodClose = kScannerMarks[1];
constexpr std::string_view kLinkOpen = kScannerMarks[2];
constexpr std::string_view kLinkClose = kScannerMarks[3];

// A big plan's text is searched in pieces of this many bytes, and cut up in runs of this many
// elements, each on the next free thread.
constexpr size_t kBytesPerChunk = size_t{1} << 20;
constexpr size_t kElementsPerChunk = 4096;

// Where the element tags begin in a text, each list in rising order.
struct TagPositions {
    std::vector<size_t> methodOpens, methodCloses, linkOpens, linkCloses;
};

// The tags that begin in [from, to): a tag may run on past `to`, since it is matched against the
// whole text. Every tag begins with "<", so only those bytes are looked at.
void findTagsIn(std::string_view doc, size_t from, size_t to, TagPositions& found) {
    const char* text = doc.data();
    for (size_t p = from; p < to; ++p) {
        const void* next = std::memchr(text + p, '<', to - p);
        if (!next)
            return;
        p = static_cast<size_t>(static_cast<const char*>(next) - text);
        const std::string_view rest = doc.substr(p);
        // Most "<" open a field of a record: its next byte or two tell it from the four.
        if (rest.size() > 2 && rest[1] == 'u') {
            if (rest.starts_with(kMethodOpen))
                found.methodOpens.push_back(p);
            else if (rest.starts_with(kLinkOpen))
                found.linkOpens.push_back(p);
        } else if (rest.size() > 2 && rest[1] == '/' && rest[2] == 'u') {
            if (rest.starts_with(kMethodClose))
                found.methodCloses.push_back(p);
            else if (rest.starts_with(kLinkClose))
                found.linkCloses.push_back(p);
        }
    }
}

void append(std::vector<size_t>& to, const std::vector<size_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

TagPositions findTags(std::string_view doc, size_t chunkBytes) {
    const size_t chunks = (doc.size() + chunkBytes - 1) / chunkBytes;
    std::vector<TagPositions> found(chunks);
    doEveryChunk(chunks, [&](size_t chunk) {
        findTagsIn(doc, chunk * chunkBytes, std::min(doc.size(), (chunk + 1) * chunkBytes),
                   found[chunk]);
    });
    TagPositions all;
    for (const TagPositions& piece : found) {
        append(all.methodOpens, piece.methodOpens);
        append(all.methodCloses, piece.methodCloses);
        append(all.linkOpens, piece.linkOpens);
        append(all.linkCloses, piece.linkCloses);
    }
    return all;
}

struct Span {
    size_t begin;
    size_t end;
};

// The contents of the elements a search from the start finds: the opening and the closing tag
// are each looked for from just after the previous closing tag, and the first element without
// both, or whose closing tag comes first or right after its opening, ends the search, as
// getTagValue of the rest would give the empty text there.
std::vector<Span> elementsOf(const std::vector<size_t>& opens, const std::vector<size_t>& closes,
                             std::string_view open, std::string_view close) {
    std::vector<Span> elements;
    auto o = opens.begin();
    auto c = closes.begin();
    for (size_t from = 0;;) {
        o = std::lower_bound(o, opens.end(), from);
        c = std::lower_bound(c, closes.end(), from);
        if (o == opens.end() || c == closes.end() || *c <= *o + open.size())
            return elements;
        elements.push_back({*o + open.size(), *c});
        from = *c + close.size();
    }
}

ScannedMethod scanMethod(std::string_view u) {
    ScannedMethod method;
    const size_t p = u.find(kLongDescriptionOpen);
    const size_t q = u.find(kLongDescriptionClose);
    if (p == std::string_view::npos || q == std::string_view::npos || q < p) {
        // A method element without its long description (written by hand): the whole content
        // is the record.
        method.record = std::string(u);
        return method;
    }
    method.longDescription = getTagValue(u, "longDescription");
    // The white space around the element stays: the record keeps its leading CR LF TAB.
    const std::string_view after = u.substr(q + kLongDescriptionClose.size());
    method.record.reserve(p + after.size());
    method.record.append(u.substr(0, p)).append(after);
    return method;
}

// out[k] = make(text of elements[k]), in runs of perChunk on threads.
template <typename Out, typename Make>
void cutOut(std::string_view doc, const std::vector<Span>& elements, size_t perChunk,
            std::vector<Out>& out, Make make) {
    out.resize(elements.size());
    doEveryChunk((elements.size() + perChunk - 1) / perChunk, [&](size_t chunk) {
        const size_t end = std::min(elements.size(), (chunk + 1) * perChunk);
        for (size_t k = chunk * perChunk; k < end; ++k)
            out[k] = make(doc.substr(elements[k].begin, elements[k].end - elements[k].begin));
    });
}

} // namespace

bool ScannedProject::settingsInvalid() const {
    return minimumCellWidth < 1 || maximumCellWidth < 1 || nameFontSize < 1 || infoFontSize < 1;
}

ScannedProject scanProjectText(std::string_view doc) {
    return scanProjectText(doc, kBytesPerChunk, kElementsPerChunk);
}

ScannedProject scanProjectText(std::string_view doc, size_t chunkBytes, size_t elementsPerChunk) {
    ScannedProject project;
    project.projectName = getTagValue(doc, "projectName");
    project.projectDescription = getTagValue(doc, "projectDescription");
    project.minimumCellWidth = numberFloat(getTagValue(doc, "minimumCellWidth"));
    project.maximumCellWidth = numberFloat(getTagValue(doc, "maximumCellWidth"));
    project.nameFontSize = roundToInt16(numberValue(getTagValue(doc, "nameFontSize")));
    project.infoFontSize = roundToInt16(numberValue(getTagValue(doc, "infoFontSize")));
    project.fontName = getTagValue(doc, "fontName");

    const TagPositions tags = findTags(doc, std::max<size_t>(chunkBytes, 1));
    elementsPerChunk = std::max<size_t>(elementsPerChunk, 1);
    // Each element is looked for right after the previous closing tag, by position in the one
    // text: nothing of the rest is copied.
    cutOut(doc, elementsOf(tags.methodOpens, tags.methodCloses, kMethodOpen, kMethodClose),
           elementsPerChunk, project.methods, scanMethod);
    // Links are looked for from the start of the text again.
    cutOut(doc, elementsOf(tags.linkOpens, tags.linkCloses, kLinkOpen, kLinkClose),
           elementsPerChunk, project.links,
           [](std::string_view link) { return std::string(link); });
    return project;
}

} // namespace virlo
