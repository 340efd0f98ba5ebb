// A plan method's name read as code reads it: the name before the parentheses and the
// parameter list, and the form in which two parameter lists are compared.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

struct PlanMethodName {
    // The text before the first "(", one-spaced and trimmed: "Store::f", "lesBilag".
    std::string name;
    // The parenthesised list after it, up to its own closing parenthesis, in comparableForm;
    // "()" for a name without one.
    std::string parameters;
};

PlanMethodName planMethodName(std::string_view methodName);

// Every run of white space one space, and none just inside the parentheses:
// "( int  a,\tint b )" gives "(int a, int b)".
std::string comparableForm(std::string_view parameters);

// Whether the name holds a class or scope before its last part ("Store::f", "Plan.f").
bool isQualifiedName(std::string_view name);
// The part after the last "::" or ".": "f" of "Store::f".
std::string_view lastNamePart(std::string_view name);

} // namespace virlo
