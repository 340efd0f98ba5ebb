// C++ parameter lists a skeleton takes: built-in and sized types, the standard library's common
// types and templates (their header included), and plain names the plan uses for its own types
// (declared empty); plain, pointer, reference, array and function declarators; default values
// only where a literal surely converts; names of the letters skeleton names take. Everything
// else goes to the comment instead.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "code/skeletonnames.h"
#include "code/skeletonparameters.h"

namespace virlo {
namespace {

// What a base type allows its parameter. Invalid refuses the whole list, Void needs a pointer or
// function declarator, Arithmetic takes number and bool literals, StringLike takes plain string
// literals, and Other takes neither; whether nullptr fits depends on the declarator instead.
enum class BaseType { Invalid, Void, Arithmetic, StringLike, Other };

// Names stand without std::, as standardType() compares them once the scope is split off. The
// Arithmetic rows serve typeNamed() too, for bare names such as size_t.
struct StandardType {
    const char* name;
    const char* header;
    BaseType base;
};
// The base decides which defaults pass, so a new row needs the right one: wstring is Other because
// a plain "..." literal does not convert to it, and byte because a number does not convert to it
// implicitly.
constexpr std::array kStandardTypes{
    StandardType{"string", "<string>", BaseType::StringLike},
    StandardType{"string_view", "<string_view>", BaseType::StringLike},
    StandardType{"wstring", "<string>", BaseType::Other},
    StandardType{"size_t", "<cstddef>", BaseType::Arithmetic},
    StandardType{"ptrdiff_t", "<cstddef>", BaseType::Arithmetic},
    StandardType{"byte", "<cstddef>", BaseType::Other},
    StandardType{"nullptr_t", "<cstddef>", BaseType::Other},
    StandardType{"int8_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"int16_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"int32_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"int64_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"uint8_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"uint16_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"uint32_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"uint64_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"intptr_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"uintptr_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"intmax_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"uintmax_t", "<cstdint>", BaseType::Arithmetic},
    StandardType{"ostream", "<ostream>", BaseType::Other},
    StandardType{"istream", "<istream>", BaseType::Other},
    StandardType{"exception", "<exception>", BaseType::Other},
    StandardType{"any", "<any>", BaseType::Other},
};

// Templates whose arguments are all types, with how many they take.
struct StandardTemplate {
    const char* name;
    const char* header;
    // Inclusive bounds. Allocators, comparators and deleters are left out: std::vector<int, A> has
    // two arguments where at most one is taken, so it is refused.
    int fewest, most;
};
constexpr std::array kStandardTemplates{
    StandardTemplate{"vector", "<vector>", 1, 1},
    StandardTemplate{"list", "<list>", 1, 1},
    StandardTemplate{"deque", "<deque>", 1, 1},
    StandardTemplate{"set", "<set>", 1, 1},
    StandardTemplate{"unordered_set", "<unordered_set>", 1, 1},
    StandardTemplate{"map", "<map>", 2, 2},
    StandardTemplate{"unordered_map", "<unordered_map>", 2, 2},
    StandardTemplate{"optional", "<optional>", 1, 1},
    StandardTemplate{"pair", "<utility>", 2, 2},
    StandardTemplate{"tuple", "<tuple>", 0, 64},
    StandardTemplate{"variant", "<variant>", 1, 64},
    StandardTemplate{"shared_ptr", "<memory>", 1, 1},
    StandardTemplate{"unique_ptr", "<memory>", 1, 1},
    StandardTemplate{"weak_ptr", "<memory>", 1, 1},
    StandardTemplate{"span", "<span>", 1, 1},
};

// void is absent because typeNamed() handles it first and it takes no number. Combinations such as
// "unsigned long" are judged by isSizedType() instead.
constexpr std::array kBuiltinTypes{"bool",     "char",  "char8_t", "char16_t", "char32_t",
                                   "wchar_t",  "short", "int",     "long",     "signed",
                                   "unsigned", "float", "double"};

// What a declarator makes of its base type.
struct Shape {
    bool plain = true; // a bare name or none
    // The flags add up while declarator() descends and do not keep the order: int* a[3] and int
    // (*a)[3] both end with pointer and array set.
    bool pointer = false;
    bool reference = false;
    bool array = false;
    bool function = false;
};

bool allDigits(std::string_view text, std::string_view digits) {
    return !text.empty() && text.find_first_not_of(digits) == std::string_view::npos;
}

bool isIntegerSuffix(std::string_view s) {
    // The empty entry lets a literal without suffix pass. The two letters of a long long suffix
    // must share their case, so "lL" is not listed.
    constexpr std::array kSuffixes{"",    "u",   "U",   "l",   "L",   "ul",  "uL", "Ul",
                                   "UL",  "lu",  "lU",  "Lu",  "LU",  "ll",  "LL", "ull",
                                   "uLL", "Ull", "ULL", "llu", "llU", "LLu", "LLU"};
    return std::find(kSuffixes.begin(), kSuffixes.end(), s) != kSuffixes.end();
}

// A number literal g++ takes without complaint: decimal, octal, hexadecimal or binary
// integers with their suffixes, and decimal floating literals.
bool isCppNumber(std::string_view text) {
    // Only one sign comes off: "--5" leaves "-5", whose mantissa is empty, and fails below.
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    // A bare "0x" is too short for this branch and fails further down, where "x" is no integer
    // suffix.
    if (text.size() > 2 && text[0] == '0' &&
        (text[1] == 'x' || text[1] == 'X' || text[1] == 'b' || text[1] == 'B')) {
        const bool hex = text[1] == 'x' || text[1] == 'X';
        const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "01";
        // min() turns npos, meaning digits up to the end, into the length. "0x1Fu" gives end 4 and
        // the suffix "u"; "0b12" gives end 3 and leaves "2", which is no suffix. An end of 2 means
        // that no digit follows the prefix.
        const size_t end = std::min(text.find_first_not_of(digits, 2), text.size());
        return end > 2 && isIntegerSuffix(text.substr(end));
    }
    // "1.5e-3f" splits into the mantissa "1.5" and the rest "e-3f"; the exponent part then strips
    // "e", "-" and "3", leaving "f" for the suffix test. A mantissa needs a digit and at most one
    // point.
    const size_t mantissaEnd = std::min(text.find_first_not_of("0123456789."), text.size());
    const std::string_view mantissa = text.substr(0, mantissaEnd);
    std::string_view rest = text.substr(mantissaEnd);
    if (mantissa.empty() || mantissa == "." ||
        std::count(mantissa.begin(), mantissa.end(), '.') > 1)
        return false;
    bool floating = mantissa.find('.') != std::string_view::npos;
    if (!rest.empty() && (rest[0] == 'e' || rest[0] == 'E')) {
        floating = true;
        rest.remove_prefix(1);
        if (!rest.empty() && (rest[0] == '-' || rest[0] == '+'))
            rest.remove_prefix(1);
        // An exponent needs at least one digit, so "1e" and "1e+" fail.
        const size_t end = std::min(rest.find_first_not_of("0123456789"), rest.size());
        if (end == 0)
            return false;
        rest.remove_prefix(end);
    }
    // Returning here keeps "08.5" away from the octal test below, which is for integers only. "1f"
    // does not come this way: without a point or exponent it is an integer, and "f" is no integer
    // suffix.
    if (floating)
        return rest.empty() || rest == "f" || rest == "F" || rest == "l" || rest == "L";
    // A leading 0 makes it octal.
    if (mantissa.size() > 1 && mantissa[0] == '0' && !allDigits(mantissa, "01234567"))
        return false;
    return isIntegerSuffix(rest);
}

// "unsigned long long", "long double", "short int" …: the words C++ allows together, in any
// order.
bool isSizedType(std::string_view text) {
    // Counting the words makes their order irrelevant: "long unsigned int" and "unsigned long int"
    // give the same counts.
    int longs = 0, shorts = 0, signs = 0, ints = 0, chars = 0, doubles = 0;
    size_t at = 0;
    while (at < text.size()) {
        // Words end at a single space. Two spaces in a row give an empty word, which matches none
        // of those below and refuses the type.
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word == "long")
            ++longs;
        else if (word == "short")
            ++shorts;
        else if (word == "signed" || word == "unsigned")
            ++signs;
        else if (word == "int")
            ++ints;
        else if (word == "char")
            ++chars;
        else if (word == "double")
            ++doubles;
        else
            return false;
    }
    // At most one of int, char and double may name the type, and long and short exclude each
    // other. "long long" passes with longs at 2.
    if (longs > 2 || shorts > 1 || signs > 1 || ints + chars + doubles > 1 || (longs && shorts))
        return false;
    // char takes a sign but no length.
    if (chars)
        return longs + shorts == 0;
    // double takes exactly one long and no sign. A double on its own is found in kBuiltinTypes,
    // not here.
    if (doubles)
        return longs == 1 && signs == 0;
    return true;
}

// A string literal without prefix whose escapes are the simple ones.
bool isPlainCppString(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    for (size_t k = 1; k + 1 < text.size(); ++k)
        if (text[k] == '\\') {
            // With k + 2 at the end, the backslash would escape the closing quote and leave the
            // literal open. Hexadecimal, Unicode and other longer escapes fail the search.
            if (k + 2 >= text.size() ||
                std::string_view("\\\"'ntr0").find(text[k + 1]) == std::string_view::npos)
                return false;
            // Skips the escaped character. Otherwise the second backslash of "\\" would be read as
            // the start of an escape that takes the closing quote.
            ++k;
        }
    return true;
}

// Walks a parsed parameter list and refuses it at the first form it does not know. list() hands
// each parameter to declaration(), which reads the type through typeNamed() and the name and form
// through declarator(); function declarators and std::function lead back to list(). Headers and
// new type names go into the result along the way, even when a later parameter fails, so the
// result counts only if the whole check succeeds.
class CppListCheck {
public:
    // Keeps references to both, so the tree and the result must outlive this object.
    CppListCheck(const SyntaxTree& tree, ParameterCheck& out) : tree_(tree), out_(out) {}

    // A parameter list, the outer one or one of a function declarator; counts the outer one's.
    bool list(TSNode node, bool outer) {
        const std::vector<TSNode> parameters = namedChildrenOf(node);
        // Fresh for each list, so a name may recur in a nested one: int a, void (*f)(int a)
        // passes, while int a, int a does not.
        std::set<std::string> names;
        bool optionalSeen = false;
        const std::string_view text = tree_.textOf(node);
        const size_t ellipsis = text.find("...");
        // The text includes the closing parenthesis, hence 4: in "(int a, ...)" the dots start at
        // 8 and the length is 12. Only the first "..." is looked at, so one inside a nested list
        // refuses the outer list, as more text follows it.
        if (ellipsis != std::string_view::npos && ellipsis + 4 != text.size())
            return false; // "..." only last
        // "(void)" means no parameters and must be caught before the loop, where declaration()
        // would refuse a void without pointer. It leaves the count at its initial value and allows
        // no "..." beside it.
        if (parameters.size() == 1 && typeOf(parameters[0]) == "parameter_declaration" &&
            ts_node_named_child_count(parameters[0]) == 1 && tree_.textOf(parameters[0]) == "void")
            return ellipsis == std::string_view::npos;
        for (TSNode parameter : parameters) {
            const std::string_view kind = typeOf(parameter);
            const bool optional = kind == "optional_parameter_declaration";
            if (!optional && kind != "parameter_declaration")
                return false;
            if (optionalSeen && !optional)
                return false; // defaults only at the end
            optionalSeen = optionalSeen || optional;
            if (!declaration(parameter, names))
                return false;
        }
        // Nested lists must leave the count alone, or the parameters of a callback would replace
        // those of the function itself.
        if (outer)
            out_.count = static_cast<int>(parameters.size());
        return true;
    }

    // A parameter named as a type would hide it from the parameters after it.
    bool namesHideNoType() const {
        // Can only run after list(), which fills both sets. The order within the list does not
        // matter here: a parameter Foo is refused whether the type Foo is used before or after it.
        for (const std::string& name : allNames_)
            if (out_.newTypes.contains(name))
                return false;
        return true;
    }

private:
    bool declaration(TSNode parameter, std::set<std::string>& names) {
        const TSNode type = fieldOf(parameter, "type");
        const TSNode declarator = fieldOf(parameter, "declarator");
        const TSNode value = fieldOf(parameter, "default_value");
        // "const" once at most; "volatile" on a parameter is deprecated.
        bool isConst = false;
        // Whatever is neither type, declarator, default value nor a single const refuses the
        // parameter, so a storage class or an attribute does too. This const belongs to the base
        // type; one after a * is read by declarator().
        for (TSNode child : namedChildrenOf(parameter)) {
            if (ts_node_eq(child, type) || ts_node_eq(child, declarator) ||
                ts_node_eq(child, value))
                continue;
            if (!isConstQualifier(child) || isConst)
                return false;
            isConst = true;
        }
        if (ts_node_is_null(type))
            return false;
        std::string baseText;
        const BaseType base = typeNamed(type, &baseText);
        if (base == BaseType::Invalid)
            return false;
        Shape shape;
        std::string name;
        if (!ts_node_is_null(declarator) && !this->declarator(declarator, shape, name))
            return false;
        // void* p and void (*f)(int) pass; void a and void& r do not.
        if (base == BaseType::Void && !shape.pointer && !shape.function)
            return false;
        // Unnamed parameters skip this test, as several may stand in one list. insert() reports
        // whether the name is new in this list.
        if (!name.empty() &&
            (!isIdentifier(name, SkeletonLanguage::Cpp) || !names.insert(name).second))
            return false;
        allNames_.insert(name);
        return ts_node_is_null(value) || defaultFits(value, base, baseText, shape, isConst);
    }

    // Decides by the kind of literal whether it converts to the parameter's type. A value that is
    // no literal of a known kind, such as a constant's name or a call, is refused, since nothing
    // here can tell its type.
    bool defaultFits(TSNode value, BaseType base, const std::string& baseText, const Shape& shape,
                     bool isConst) const {
        const std::string_view kind = typeOf(value);
        const std::string_view text = tree_.textOf(value);
        // Needs the plain form: int n = 5 passes, int& n = 5 and int* p = 0 do not.
        if (kind == "number_literal")
            return base == BaseType::Arithmetic && shape.plain && isCppNumber(text);
        if (kind == "true" || kind == "false")
            return base == BaseType::Arithmetic && shape.plain;
        if (kind == "null" || text == "nullptr")
            return shape.pointer && !shape.array;
        if (kind == "string_literal" && isPlainCppString(text)) {
            // A literal makes a temporary string, which a const reference can bind but an ordinary
            // lvalue reference cannot: const std::string& s = "x" passes, std::string& s = "x"
            // does not.
            if (base == BaseType::StringLike)
                return shape.plain || (shape.reference && isConst && !shape.pointer);
            // Arithmetic does not tell char from int, so the type's own text is compared. const is
            // required because a string literal is an array of const char.
            return baseText == "char" && isConst && shape.pointer && !shape.array &&
                   !shape.function;
        }
        return false;
    }

    // The base type of a parameter or template argument, noting what it needs.
    BaseType typeNamed(TSNode type, std::string* text) {
        // The parser's kind of node selects the rule, and kinds without one are refused. The
        // type's text goes to the caller as well, for defaultFits() to look at.
        const std::string_view kind = typeOf(type);
        *text = std::string(tree_.textOf(type));
        if (kind == "primitive_type") {
            if (*text == "void")
                return BaseType::Void;
            if (std::find(kBuiltinTypes.begin(), kBuiltinTypes.end(), *text) != kBuiltinTypes.end())
                return BaseType::Arithmetic;
            // The parser takes the C library's typedefs for built-in types.
            for (const StandardType& standard : kStandardTypes)
                if (*text == standard.name && standard.base == BaseType::Arithmetic) {
                    out_.includes.insert(standard.header);
                    return BaseType::Arithmetic;
                }
            return BaseType::Invalid;
        }
        if (kind == "sized_type_specifier")
            return isSizedType(*text) ? BaseType::Arithmetic : BaseType::Invalid;
        if (kind == "type_identifier") {
            if (!isIdentifier(*text, SkeletonLanguage::Cpp))
                return BaseType::Invalid;
            // A bare name is taken for a type of the plan. Its members are unknown, so it counts
            // as Other and takes no number or string default.
            out_.newTypes.insert(*text);
            return BaseType::Other;
        }
        if (kind == "placeholder_type_specifier")
            return *text == "auto" ? BaseType::Other : BaseType::Invalid;
        if (kind == "qualified_identifier")
            return standardType(type);
        return BaseType::Invalid;
    }

    BaseType standardType(TSNode type) {
        const TSNode scope = fieldOf(type, "scope");
        const TSNode name = fieldOf(type, "name");
        // The scope must be exactly std; a type in any other namespace is refused, as no header is
        // known for it.
        if (ts_node_is_null(scope) || ts_node_is_null(name) || tree_.textOf(scope) != "std")
            return BaseType::Invalid;
        const std::string_view kind = typeOf(name);
        const std::string_view text = tree_.textOf(name);
        if (kind == "type_identifier") {
            for (const StandardType& standard : kStandardTypes)
                if (text == standard.name) {
                    out_.includes.insert(standard.header);
                    return standard.base;
                }
            return BaseType::Invalid;
        }
        // The parser nests scopes to the right: std::filesystem::path has the scope std and the
        // name filesystem::path, itself a qualified identifier.
        if (kind == "qualified_identifier" && text == "filesystem::path") {
            out_.includes.insert("<filesystem>");
            return BaseType::Other;
        }
        if (kind != "template_type")
            return BaseType::Invalid;
        const std::string_view templateName = tree_.textOf(fieldOf(name, "name"));
        const std::vector<TSNode> arguments = namedChildrenOf(fieldOf(name, "arguments"));
        if (templateName == "function") {
            out_.includes.insert("<functional>");
            // function and array stand apart from kStandardTemplates because their arguments are
            // not plain types: here a signature such as void(int), below a type and a size.
            return arguments.size() == 1 && signature(arguments[0]) ? BaseType::Other
                                                                    : BaseType::Invalid;
        }
        if (templateName == "array") {
            out_.includes.insert("<array>");
            // The size must be written in decimal digits alone; a named constant, a suffix or a
            // hexadecimal size is refused.
            return arguments.size() == 2 && typeArgument(arguments[0]) &&
                           typeOf(arguments[1]) == "number_literal" &&
                           allDigits(tree_.textOf(arguments[1]), "0123456789")
                       ? BaseType::Other
                       : BaseType::Invalid;
        }
        for (const StandardTemplate& standard : kStandardTemplates)
            if (templateName == standard.name) {
                // Arguments are checked by recursion, each noting its own needs:
                // std::map<std::string, std::vector<int>> has the two arguments map wants and adds
                // <string>, <vector> and <map>.
                const auto count = static_cast<int>(arguments.size());
                if (count < standard.fewest || count > standard.most)
                    return BaseType::Invalid;
                for (TSNode argument : arguments)
                    if (!typeArgument(argument))
                        return BaseType::Invalid;
                out_.includes.insert(standard.header);
                return BaseType::Other;
            }
        return BaseType::Invalid;
    }

    // A type a container can hold: no const, no reference, no void unless pointed to.
    bool typeArgument(TSNode argument) {
        if (typeOf(argument) != "type_descriptor")
            return false;
        const TSNode type = fieldOf(argument, "type");
        const TSNode declarator = fieldOf(argument, "declarator");
        // A const before the type is a child of its own, neither type nor declarator, and is
        // refused here.
        for (TSNode child : namedChildrenOf(argument))
            if (!ts_node_eq(child, type) && !ts_node_eq(child, declarator))
                return false;
        std::string text;
        const BaseType base = typeNamed(type, &text);
        if (base == BaseType::Invalid)
            return false;
        if (ts_node_is_null(declarator))
            return base != BaseType::Void;
        Shape shape;
        std::string name;
        // The outermost form must be a pointer, so int& and int[3] fail at once. The flags then
        // refuse a function pointer, whose function part lies further in.
        return typeOf(declarator) == "abstract_pointer_declarator" &&
               this->declarator(declarator, shape, name) && !shape.reference && !shape.function;
    }

    // The argument of std::function: a return type and a parameter list.
    bool signature(TSNode argument) {
        if (typeOf(argument) != "type_descriptor")
            return false;
        const TSNode type = fieldOf(argument, "type");
        const TSNode declarator = fieldOf(argument, "declarator");
        std::string text;
        // Only Invalid is refused, so void may be returned. The descriptor must hold just the type
        // and the declarator: const int(int) has a third child and fails, and int*(int) has a
        // pointer outermost instead of a function.
        if (ts_node_is_null(declarator) || typeOf(declarator) != "abstract_function_declarator" ||
            typeNamed(type, &text) == BaseType::Invalid || namedChildrenOf(argument).size() != 2)
            return false;
        Shape shape;
        std::string name;
        // Checks the parameters through list(); the shape and name are of no use to the caller.
        return this->declarator(declarator, shape, name);
    }

    // Reads a declarator from the outside in; abstract ones (without a name) take the same
    // forms.
    bool declarator(TSNode node, Shape& shape, std::string& name) {
        std::string_view kind = typeOf(node);
        // The prefix "abstract_" is 9 characters long; without it, both families of declarators
        // share the branches below.
        if (kind.starts_with("abstract_"))
            kind.remove_prefix(9);
        const TSNode inner = fieldOf(node, "declarator");
        // Returns before plain is cleared, so a parameter with only a name stays plain.
        if (kind == "identifier") {
            name = tree_.textOf(node);
            return true;
        }
        shape.plain = false;
        if (kind == "pointer_declarator") {
            shape.pointer = true;
            int qualifiers = 0;
            // Allows one const after the *, as in int* const p, and refuses other qualifiers.
            for (TSNode child : namedChildrenOf(node))
                if (!ts_node_eq(child, inner) && (!isConstQualifier(child) || ++qualifiers > 1))
                    return false;
            return ts_node_is_null(inner) || declarator(inner, shape, name);
        }
        if (kind == "reference_declarator") {
            // Nothing may stand inside a reference: no pointer to it, no array of them.
            shape.reference = true;
            // Reads the children directly: none for an unnamed reference, otherwise a single
            // identifier. int& a[3] has an array there and is refused.
            const std::vector<TSNode> children = namedChildrenOf(node);
            if (children.empty())
                return true;
            return children.size() == 1 && typeOf(children[0]) == "identifier" &&
                   declarator(children[0], shape, name);
        }
        if (kind == "array_declarator" || kind == "function_declarator") {
            const bool array = kind == "array_declarator";
            (array ? shape.array : shape.function) = true;
            const TSNode part = fieldOf(node, array ? "size" : "parameters");
            // Refuses what may trail a declarator, such as noexcept or a trailing return type.
            for (TSNode child : namedChildrenOf(node))
                if (!ts_node_eq(child, inner) && !ts_node_eq(child, part))
                    return false;
            // An empty size, as in int a[], is allowed. A leading 0 is not: it would mean length
            // zero or an octal number.
            if (array && !ts_node_is_null(part) &&
                (typeOf(part) != "number_literal" || !allDigits(tree_.textOf(part), "0123456789") ||
                 tree_.textOf(part)[0] == '0'))
                return false;
            // The nested list gets its own set of names and leaves the count alone, but adds its
            // headers and types to the same result.
            if (!array && (ts_node_is_null(part) || !list(part, false)))
                return false;
            if (ts_node_is_null(inner))
                return true;
            const std::string_view innerKind = typeOf(inner);
            if (innerKind == "identifier")
                return declarator(inner, shape, name);
            // Behind an array or function only a name or parentheses may follow, so int a[2][3] is
            // refused. int (*f)(int) passes: function, parentheses, pointer, then the name f.
            if (!innerKind.ends_with("parenthesized_declarator"))
                return false;
            const std::vector<TSNode> wrapped = namedChildrenOf(inner);
            return wrapped.size() == 1 &&
                   (typeOf(wrapped[0]).ends_with("pointer_declarator") ||
                    typeOf(wrapped[0]).ends_with("reference_declarator")) &&
                   declarator(wrapped[0], shape, name);
        }
        return false;
    }

    bool isConstQualifier(TSNode node) const {
        return typeOf(node) == "type_qualifier" && tree_.textOf(node) == "const";
    }

    const SyntaxTree& tree_;
    ParameterCheck& out_;
    // Filled by declaration() and read by namesHideNoType() at the end.
    std::set<std::string> allNames_; // of every list, the nested ones too
};

} // namespace

ParameterCheck checkCppParameters(std::string_view parameters) {
    // A bare parameter list is no complete C++ code, so it is parsed as part of the declaration of
    // a function f. Without a list in the tree, the result is returned untouched.
    const WrappedParameters wrapped("void f", parameters, ";", CodeLanguage::Cpp, "parameter_list");
    ParameterCheck check;
    if (ts_node_is_null(wrapped.list()))
        return check;
    CppListCheck lists(wrapped.tree(), check);
    // The order matters: list() collects the names and types that namesHideNoType() compares.
    check.usable = lists.list(wrapped.list(), true) && lists.namesHideNoType();
    // A refused list may already have left headers, types or a count in check, so an empty result
    // takes its place.
    return check.usable ? check : ParameterCheck{};
}

} // namespace virlo
