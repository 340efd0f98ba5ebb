/*
 * Reads project text, whole or as a loose run of elements, back into methods and links. A scan
 * finds the opening and closing marks of the two element kinds, and each opening must be followed
 * by its own closing as the very next mark, so elements cannot nest. The content between goes to a
 * reader for its kind, which appends to the result or returns a problem. The first problem
 * discards all that was read, so a caller never gets half a group.
 */
#include "clipboard/methodstext.h"

#include <array>

#include "core/codec.h"
#include "core/filetags.h"

namespace virlo {
namespace {

// The order must match kMarks: nextMark turns an index of that array into a Mark.
enum Mark { MethodOpen, MethodClose, LinkOpen, LinkClose };
constexpr std::array<std::string_view, 4> kMarks = {"<userMethod>", "</userMethod>", "<userLink>",
                                                    "</userLink>"};
constexpr std::string_view kLongDescriptionTag = "<longDescription>";

// Both offsets count from the start of the whole text searched, not from where the search began.
struct FoundMark {
    Mark mark;
    size_t at;  // where the mark begins
    size_t end; // just after it
};

// The next element mark at or after from. Each "<" is looked at once, so a whole text costs one
// pass however many tags its records hold.
std::optional<FoundMark> nextMark(std::string_view text, size_t from) {
    for (size_t at = text.find('<', from); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        const std::string_view rest = text.substr(at);
        // No mark is the beginning of another, so the order of trying them does not affect the
        // result.
        for (size_t m = 0; m < kMarks.size(); ++m)
            if (rest.starts_with(kMarks[m]))
                return FoundMark{static_cast<Mark>(m), at, at + kMarks[m].size()};
    }
    return std::nullopt;
}

// Where the elements may begin: past a header's project name and description, which are free
// texts. A description that opens only after the first element mark is not the header's (a
// long description may mention the tag), so nothing is passed over for it.
size_t afterHeader(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text that does not start as XML, such as a bare method element, has no header to pass over
    // and is scanned from its first character.
    if (first == std::string_view::npos || !text.substr(first).starts_with("<?xml"))
        return 0;
    constexpr std::string_view kDescriptionOpen = "<projectDescription>";
    constexpr std::string_view kDescriptionClose = "</projectDescription>";
    const size_t open = text.find(kDescriptionOpen, first);
    const std::optional<FoundMark> mark = nextMark(text, first);
    if (open == std::string_view::npos || (mark && mark->at < open))
        return 0;
    // Marks inside the description are skipped with it. If the description is never closed, the
    // scan falls back to the whole text.
    const size_t end = text.find(kDescriptionClose, open);
    return end == std::string_view::npos ? 0 : end + kDescriptionClose.size();
}

// Nullopt means the tag is absent, an empty view that it is there without a value. The view points
// into record, which must outlive it.
std::optional<std::string_view> field(std::string_view record, std::string_view tag) {
    const TagSpan span = findTag(record, tag);
    if (!span.found)
        return std::nullopt;
    return record.substr(span.valueStart, span.closeStart - span.valueStart);
}

// Whether numberValue reads a number from the text rather than the 0 of a text without one.
bool holdsNumber(std::string_view text) {
    // Accepts blanks, one sign, blanks, one point and blanks before the first digit, and looks no
    // further than that digit. So " - .5" and "12abc" pass, while "", "-" and "abc" do not.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && blank(text[i]))
            ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    skip();
    if (i < text.size() && text[i] == '.') {
        ++i;
        skip();
    }
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// The problem with the method element's content, or nullopt when it reads; number counts the
// method elements from 1.
std::optional<std::string> readMethod(std::string_view content, int number,
                                      std::vector<ReadMethod>& methods) {
    // Used only to name the method in messages; the name that is kept is read again below, once
    // the long description is out of the way.
    const std::string_view givenName = field(content, "methodName").value_or("");
    const std::string label = givenName.empty() ? "metode nr. " + std::to_string(number)
                                                : "metoden '" + std::string(givenName) + "'";

    // The long description is cut out first: it is free text, and a tag inside it must not be
    // taken for a field of the record.
    ReadMethod method;
    std::string record;
    const size_t open = content.find(kLongDescriptionTag);
    const size_t close = content.find(kLongDescriptionClose);
    // A method without a long description is allowed and keeps an empty one.
    if (open == std::string_view::npos && close == std::string_view::npos) {
        record = std::string(content);
    } else {
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            return "Fremgangsmåten (longDescription) til " + label + " er ikke avsluttet riktig.";
        const size_t begin = open + kLongDescriptionTag.size();
        // Line ends are made uniform here because copyRefusal compares this text with the stored
        // one after the same conversion.
        method.longDescription = withCrLf(content.substr(begin, close - begin));
        record.append(content.substr(0, open))
            .append(content.substr(close + kLongDescriptionClose.size()));
    }
    // The cut ends at the first closing mark. A description that holds such a mark itself, or a
    // second description, therefore leaves a mark behind in the record, and the method is refused
    // rather than shortened.
    if (record.find(kLongDescriptionOpen) != std::string::npos ||
        record.find(kLongDescriptionClose) != std::string::npos)
        return "Fremgangsmåten (longDescription) til " + label + " er ikke avsluttet riktig.";

    // These views point into the local record, so the values are copied into method before
    // returning.
    const std::optional<std::string_view> name = field(record, "methodName");
    if (!name || name->empty())
        return "Navnet (methodName) mangler i metode nr. " + std::to_string(number) + ".";
    const std::optional<std::string_view> x = field(record, "positionX");
    const std::optional<std::string_view> y = field(record, "positionY");
    if (!x || !y || !holdsNumber(*x) || !holdsNumber(*y))
        return "Posisjonen (positionX og positionY) til " + label +
               " mangler eller er ikke et tall.";
    const std::optional<std::string_view> summary = field(record, "shortDescription");
    const std::optional<std::string_view> color = field(record, "cellColor");
    const std::optional<std::string_view> fill = field(record, "cellFillStyle");
    // Absent optional fields pass. A value holding one of the file's own tags is refused, as the
    // format has no way to escape it.
    for (const std::optional<std::string_view>& value : {name, x, y, summary, color, fill})
        if (value)
            if (auto tag = fileTagIn(*value, kElementMark | kHeaderTag | kRecordTag))
                return "Et felt i " + label + " inneholder '" + *tag + "'.";

    method.positionX = std::string(*x);
    method.positionY = std::string(*y);
    method.methodName = std::string(*name);
    method.shortDescription = std::string(summary.value_or(""));
    // Colour and fill stay unset when their tags are absent, unlike an empty value, so that
    // pasting can put the current colour and fill style in their place.
    if (color)
        method.cellColor = std::string(*color);
    if (fill)
        method.cellFillStyle = std::string(*fill);
    // Appended only after every check, so methods holds no partly read entry.
    methods.push_back(std::move(method));
    return std::nullopt;
}

// Only the presence of both ends is checked here. Whether they name methods that were read is left
// to the paste, which leaves out links with an unknown end.
std::optional<std::string> readLink(std::string_view content, int number,
                                    std::vector<ReadLink>& links) {
    const std::optional<std::string_view> source = field(content, "linkSource");
    const std::optional<std::string_view> target = field(content, "linkTarget");
    if (!source || !target)
        return "Kobling nr. " + std::to_string(number) + " mangler linkSource eller linkTarget.";
    links.push_back({std::string(*source), std::string(*target)});
    return std::nullopt;
}

MethodsText broken(std::string problem) {
    MethodsText out;
    out.kind = MethodsText::Kind::Broken;
    out.problem = std::move(problem);
    return out;
}

} // namespace

// Puts a CR before each LF that lacks one and leaves existing pairs and lone CRs alone:
// "a\nb\r\nc" becomes "a\r\nb\r\nc". Converting a second time changes nothing.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

MethodsText readMethodsText(std::string_view text) {
    MethodsText out;
    int methodNumber = 0;
    int linkNumber = 0;
    for (auto open = nextMark(text, afterHeader(text)); open;) {
        // Between elements only an opening mark may come next; a closing one here has nothing to
        // close.
        if (open->mark == MethodClose || open->mark == LinkClose) {
            const std::string_view opening =
                kMarks[open->mark == MethodClose ? MethodOpen : LinkOpen];
            return broken("'" + std::string(kMarks[open->mark]) + "' står uten sin '" +
                          std::string(opening) + "' foran seg.");
        }
        const bool isMethod = open->mark == MethodOpen;
        // Methods and links are counted apart, so in the order method, link, method the last is
        // reported as method 2.
        const int number = isMethod ? ++methodNumber : ++linkNumber;
        const Mark expected = isMethod ? MethodClose : LinkClose;
        // A second opening mark found before the closing one also fails this test, which is how a
        // nested or unclosed element is caught.
        const std::optional<FoundMark> close = nextMark(text, open->end);
        if (!close || close->mark != expected)
            return broken(std::string(isMethod ? "Metode" : "Kobling") + " nr. " +
                          std::to_string(number) + " er ikke avsluttet med '" +
                          std::string(kMarks[expected]) + "'.");
        const std::string_view content = text.substr(open->end, close->at - open->end);
        const std::optional<std::string> problem = isMethod
                                                       ? readMethod(content, number, out.methods)
                                                       : readLink(content, number, out.links);
        if (problem)
            return broken(*problem);
        open = nextMark(text, close->end);
    }
    // Links without a single method count for nothing: a fresh, empty result is returned, not the
    // links gathered so far.
    if (out.methods.empty())
        return {};
    out.kind = MethodsText::Kind::Methods;
    return out;
}

} // namespace virlo
