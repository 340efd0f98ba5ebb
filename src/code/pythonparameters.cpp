// Python parameter lists a skeleton takes as written: names, defaults and annotations in the
// order Python allows (no plain parameter after one with a default, one "*", "**" last, "/"
// before "*"), each name once; defaults and annotations made of literals, names and
// operators only, so that compiling the module cannot fail on them. Names take the letters
// skeleton names take, which no normalisation makes equal.
#include <algorithm>
#include <array>
#include <regex>
#include <string>

#include "code/skeletonnames.h"
#include "code/skeletonparameters.h"

namespace virlo {
namespace {

// The whole text must match, not just a part of it. An underscore may stand only between digits or
// after a base prefix: "1_000" and "0x_ff" pass, while "1__0", "012" and an integer with a suffix
// such as "5L" do not.
bool isPythonNumber(std::string_view kind, std::string_view text) {
    static const std::regex integer("0(_?0)*|[1-9](_?[0-9])*|0[xX](_?[0-9a-fA-F])+|"
                                    "0[oO](_?[0-7])+|0[bB](_?[01])+");
    // Digits with a point before, among or after them, or with none, then an optional exponent and
    // an optional j: ".5", "1.", "1e-3" and "2.5j" all match.
    static const std::regex floating("(([0-9](_?[0-9])*)?\\.[0-9](_?[0-9])*|[0-9](_?[0-9])*\\.?)"
                                     "([eE][-+]?[0-9](_?[0-9])*)?[jJ]?");
    const std::string s(text);
    return std::regex_match(s, kind == "integer" ? integer : floating);
}

// Escapes that fail to compile when incomplete or unknown (\x, \u, \U, \N) are refused
// altogether; the others are plain characters or harmless.
bool hasRiskyEscape(std::string_view text) {
    for (size_t k = 0; k + 1 < text.size(); ++k)
        if (text[k] == '\\') {
            if (std::string_view("xuUN").find(text[k + 1]) != std::string_view::npos)
                return true;
            // Steps over the escaped character, so that the second of two backslashes is not read
            // as starting an escape: a doubled backslash followed by "x41" is a backslash and
            // plain text.
            ++k;
        }
    return false;
}

// The node types a default or annotation may consist of, at every depth. As a list of what is
// accepted, it refuses whatever it does not mention: calls, lambdas and comprehensions, and also
// an f-string with a replacement field, whose "interpolation" child is not here.
constexpr std::array kPlainExpressions{"identifier",
                                       "attribute",
                                       "integer",
                                       "float",
                                       "string",
                                       "string_start",
                                       "string_content",
                                       "string_end",
                                       "escape_sequence",
                                       "concatenated_string",
                                       "true",
                                       "false",
                                       "none",
                                       "ellipsis",
                                       "unary_operator",
                                       "binary_operator",
                                       "parenthesized_expression",
                                       "tuple",
                                       "list",
                                       "set",
                                       "dictionary",
                                       "pair",
                                       "subscript",
                                       "slice",
                                       "comparison_operator",
                                       "boolean_operator",
                                       "not_operator",
                                       "conditional_expression",
                                       "type",
                                       "generic_type",
                                       "type_parameter",
                                       "union_type"};

// Judges one parameter list in a single walk from left to right. The names met are kept in the
// object, so each list needs a new instance.
class PythonListCheck {
public:
    explicit PythonListCheck(const SyntaxTree& tree) : tree_(tree) {}

    // Counts each parameter, "*args" and "**kw" included, but not the separators "/" and "*": "(a,
    // /, b=1, *, c)" gives 3. The count means something only when the result is true, since a
    // refusal stops halfway.
    bool list(TSNode node, int* count) {
        bool defaultSeen = false, starSeen = false, slashSeen = false, doubleStarSeen = false;
        bool bareStarWaiting = false; // a "*" alone must have a named parameter after it
        int positional = 0;
        *count = 0;
        for (TSNode parameter : namedChildrenOf(node)) {
            if (doubleStarSeen)
                return false;
            const std::string_view kind = typeOf(parameter);
            if (kind == "positional_separator") {
                // At least one positional parameter must come before "/", so "(/, a)" is refused
                // here with positional still 0.
                if (slashSeen || starSeen || positional == 0)
                    return false;
                slashSeen = true;
                continue;
            }
            if (kind == "keyword_separator") {
                // A bare "*" and "*args" share starSeen, because Python allows only one of them in
                // a list.
                if (starSeen)
                    return false;
                starSeen = bareStarWaiting = true;
                continue;
            }
            ++*count;
            // A plain parameter, or a splat without an annotation, is its own name node; the
            // branches below replace it for the other forms.
            TSNode name = parameter;
            // A zeroed TSNode counts as null, so a missing annotation or default is recognised
            // later with ts_node_is_null.
            TSNode type{}, value{};
            if (kind == "default_parameter" || kind == "typed_default_parameter") {
                name = fieldOf(parameter, "name");
                value = fieldOf(parameter, "value");
                if (kind == "typed_default_parameter")
                    type = fieldOf(parameter, "type");
            } else if (kind == "typed_parameter") {
                // The grammar gives the name in a typed_parameter no field of its own, so it is
                // taken by position, and only when the name and its annotation are the sole parts.
                const std::vector<TSNode> parts = namedChildrenOf(parameter);
                if (parts.size() != 2)
                    return false;
                name = parts[0];
                type = fieldOf(parameter, "type");
            }
            const std::string_view nameKind = typeOf(name);
            if (nameKind == "list_splat_pattern" || nameKind == "dictionary_splat_pattern") {
                const bool doubleStar = nameKind == "dictionary_splat_pattern";
                // A splat takes no default. "**kw" cannot be what a bare "*" waits for, so "(*,
                // **kw)" is refused and "(*, a, **kw)" accepted.
                if (!ts_node_is_null(value) || (doubleStar ? bareStarWaiting : starSeen))
                    return false;
                (doubleStar ? doubleStarSeen : starSeen) = true;
                // The splat node wraps the identifier; unwrapping it lets the name checks below
                // treat "*args" like any other parameter.
                const std::vector<TSNode> inner = namedChildrenOf(name);
                if (inner.size() != 1)
                    return false;
                name = inner[0];
            } else if (nameKind == "identifier") {
                bareStarWaiting = false;
                // Parameters after a star are given by keyword, so the order of defaults no longer
                // matters: "(a=1, *, b)" passes, "(a=1, b)" does not. A "/" does not reset
                // defaultSeen, so "(a=1, /, b)" is refused as well.
                if (!starSeen) {
                    ++positional;
                    if (defaultSeen && ts_node_is_null(value))
                        return false; // a plain parameter after one with a default
                    defaultSeen = defaultSeen || !ts_node_is_null(value);
                }
            }
            // A node that is neither a name nor a splat still has its own type here and is
            // refused. The name is recorded only after unwrapping, so "(a, *a)" counts as a
            // duplicate.
            if (typeOf(name) != "identifier" || !newName(tree_.textOf(name)))
                return false;
            if ((!ts_node_is_null(type) && !plainExpression(type)) ||
                (!ts_node_is_null(value) && !plainExpression(value)))
                return false;
        }
        // Still set when nothing named followed the star, as in "(a, *)".
        return !bareStarWaiting;
    }

private:
    // Tests and records in one step: false for a name that is not usable as well as for one
    // already taken. The order of the operands keeps unusable names out of the set.
    bool newName(std::string_view name) {
        return isIdentifier(name, SkeletonLanguage::Python) &&
               names_.insert(std::string(name)).second;
    }

    // Accepts a node when its type is listed, its own text holds up and every named child passes
    // in turn. Operators and brackets are unnamed nodes, so they are not looked at.
    bool plainExpression(TSNode node) const {
        const std::string_view kind = typeOf(node);
        if (std::find(kPlainExpressions.begin(), kPlainExpressions.end(), kind) ==
            kPlainExpressions.end())
            return false;
        if ((kind == "integer" || kind == "float") && !isPythonNumber(kind, tree_.textOf(node)))
            return false;
        // The prefix of the string is not considered, so a raw string with such a sequence is
        // refused too, though Python would accept it.
        if (kind == "string" && hasRiskyEscape(tree_.textOf(node)))
            return false;
        // Names used in a default or annotation meet the same rule as parameter names: a reserved
        // word or a letter outside the accepted range, such as "π", makes the list unusable.
        if (kind == "identifier" && !isIdentifier(tree_.textOf(node), SkeletonLanguage::Python))
            return false;
        for (TSNode child : namedChildrenOf(node))
            if (!plainExpression(child))
                return false;
        return true;
    }

    // Held by reference, so the tree must outlive the check.
    const SyntaxTree& tree_;
    std::set<std::string> names_;
};

} // namespace

// Parses the list inside a small function definition, since a parameter list is not valid Python
// on its own. The null test must come first: without a list node there is nothing to walk, and
// check.count is left as it was. Only usable and count are set here.
ParameterCheck checkPythonParameters(std::string_view parameters) {
    const WrappedParameters wrapped("def f", parameters, ": pass\n", CodeLanguage::Python,
                                    "parameters");
    ParameterCheck check;
    check.usable = !ts_node_is_null(wrapped.list()) &&
                   PythonListCheck(wrapped.tree()).list(wrapped.list(), &check.count);
    return check;
}

} // namespace virlo
