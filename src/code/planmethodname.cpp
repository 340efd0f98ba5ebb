#include "code/planmethodname.h"

#include "code/doccomments.h"

namespace virlo {
namespace {

bool isIdentifierCharacter(char c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The "(" at open up to the ")" that closes it, or to the end when none does.
std::string_view parenthesisedAt(std::string_view text, size_t open) {
    int depth = 0;
    for (size_t k = open; k < text.size(); ++k) {
        if (text[k] == '(')
            ++depth;
        else if (text[k] == ')' && --depth == 0)
            return text.substr(open, k - open + 1);
    }
    return text.substr(open);
}

// Where the parameter list opens: at the first "(", but past the name of a call operator
// ("Vec::operator()(int i)"), whose parentheses are part of its name.
size_t parametersStart(std::string_view methodName) {
    size_t open = methodName.find('(');
    if (open == std::string_view::npos)
        return open;
    const std::string before = oneSpaced(methodName.substr(0, open));
    constexpr std::string_view kOperator = "operator";
    const bool afterOperator =
        before.ends_with(kOperator) &&
        (before.size() == kOperator.size() ||
         !isIdentifierCharacter(before[before.size() - kOperator.size() - 1]));
    if (afterOperator && methodName.substr(open).starts_with("()"))
        open = methodName.find('(', open + 2);
    return open;
}

} // namespace

PlanMethodName planMethodName(std::string_view methodName) {
    const size_t open = parametersStart(methodName);
    if (open == std::string_view::npos)
        return {oneSpaced(methodName), "()"};
    // What follows the list ("main() (2)", as twin names are told apart) is not part of it.
    return {oneSpaced(methodName.substr(0, open)),
            comparableForm(parenthesisedAt(methodName, open))};
}

std::string comparableForm(std::string_view parameters) {
    const std::string spaced = oneSpaced(parameters);
    std::string out;
    out.reserve(spaced.size());
    for (size_t k = 0; k < spaced.size(); ++k) {
        const bool justInside =
            spaced[k] == ' ' &&
            ((k > 0 && spaced[k - 1] == '(') || (k + 1 < spaced.size() && spaced[k + 1] == ')'));
        if (!justInside)
            out += spaced[k];
    }
    return out;
}

bool isQualifiedName(std::string_view name) {
    return name.find("::") != std::string_view::npos || name.find('.') != std::string_view::npos;
}

std::string_view lastNamePart(std::string_view name) {
    const size_t colons = name.rfind("::");
    const size_t dot = name.rfind('.');
    size_t start = 0;
    if (colons != std::string_view::npos)
        start = colons + 2;
    if (dot != std::string_view::npos && dot + 1 > start)
        start = dot + 1;
    return name.substr(start);
}

} // namespace virlo
