// Methods read from a text on the clipboard: the method and link elements of a project text, as
// this program copies them or as a part of a .vlp opened in an editor, checked strictly so that
// a text cut short or edited by hand is refused whole instead of being pasted in part.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace virlo {

// One method element's fields as the text holds them; the long description with its line
// breaks as CR LF, however the text ended its lines.
struct ReadMethod {
    std::string positionX;
    std::string positionY;
    std::string methodName;
    std::string shortDescription;
    std::optional<std::string> cellColor; // missing in a record written by hand
    std::optional<std::string> cellFillStyle;
    std::string longDescription;
};

struct ReadLink {
    std::string source;
    std::string target;
};

struct MethodsText {
    enum class Kind { Methods, NotMethods, Broken };
    Kind kind = Kind::NotMethods;
    std::vector<ReadMethod> methods; // in the text's order; only for Methods
    std::vector<ReadLink> links;
    std::string problem; // for Broken: what is wrong, in Norwegian, as one sentence
};

// How a text is read, lines ended by CR LF or LF alike:
// - The element marks are "<userMethod>", "</userMethod>", "<userLink>" and "</userLink>". A
//   text holding none of them, or holding link elements only, is not methods.
// - A header (a text that begins, after white space, with "<?xml", and whose
//   "<projectDescription>" comes before the first element mark) is passed over up to the
//   first "</projectDescription>" after it, so that the project's name and description may
//   hold any text. Everything else outside the elements is passed over too.
// - From there on every mark must open an element, and the next mark after it must be that
//   element's own closing mark. Broken: an element whose end comes after another mark or not
//   at all, and a closing mark without its opening.
// - A method element may hold one "<longDescription>...</longDescription>" (none: an empty
//   long description). Broken: an opening without its closing, a closing without its opening,
//   and any further "<longDescription" or "</longDescription>" in the element.
// - The rest of a method element is its record. Broken: no methodName or an empty one; no
//   positionX or positionY, or one that holds no number; a field that holds a tag of the file
//   (a record field, a header tag or an element mark), since it would be read wrongly again.
//   shortDescription, cellColor and cellFillStyle may be missing.
// - A link element must hold both linkSource and linkTarget; broken otherwise.
MethodsText readMethodsText(std::string_view text);

// Line breaks as the store keeps them: a line feed without its carriage return gets one.
std::string withCrLf(std::string_view text);

} // namespace virlo
