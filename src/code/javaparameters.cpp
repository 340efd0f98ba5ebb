// Java parameter lists a skeleton takes as written: primitive types, arrays, the common types
// of java.lang and java.util (imported) with the right number of type arguments, and plain
// names the plan uses for its own types (declared as empty nested classes); "final" the only
// modifier, varargs last, each name once, of the letters skeleton names take.
#include <algorithm>
#include <array>
#include <string>

#include "code/skeletonnames.h"
#include "code/skeletonparameters.h"

namespace virlo {
namespace {

// The syntax tree's node types for primitives: int and char, for instance, are both integral_type.
// void is none of these and so is refused as a parameter's type.
constexpr std::array kPrimitiveTypes{"integral_type", "floating_point_type", "boolean_type"};

} // namespace

// The table is built at the first call and stays for the rest of the program, so pointers into it,
// as knownType returns, remain valid.
const std::vector<JavaKnownType>& javaKnownTypes() {
    // Each row holds the simple name, the package to import from, and the number of type
    // arguments. The package is empty for java.lang, which Java imports by itself.
    static const std::vector<JavaKnownType> types{{"String", "", 0},
                                                  {"Object", "", 0},
                                                  {"Integer", "", 0},
                                                  {"Long", "", 0},
                                                  {"Short", "", 0},
                                                  {"Byte", "", 0},
                                                  {"Character", "", 0},
                                                  {"Boolean", "", 0},
                                                  {"Double", "", 0},
                                                  {"Float", "", 0},
                                                  {"Number", "", 0},
                                                  {"CharSequence", "", 0},
                                                  {"StringBuilder", "", 0},
                                                  {"Throwable", "", 0},
                                                  {"Exception", "", 0},
                                                  {"RuntimeException", "", 0},
                                                  {"UnsupportedOperationException", "", 0},
                                                  {"Runnable", "", 0},
                                                  {"Thread", "", 0},
                                                  {"Void", "", 0},
                                                  {"Class", "", 1},
                                                  {"Iterable", "", 1},
                                                  {"Comparable", "", 1},
                                                  {"List", "java.util", 1},
                                                  {"ArrayList", "java.util", 1},
                                                  {"LinkedList", "java.util", 1},
                                                  {"Map", "java.util", 2},
                                                  {"HashMap", "java.util", 2},
                                                  {"TreeMap", "java.util", 2},
                                                  {"LinkedHashMap", "java.util", 2},
                                                  {"Set", "java.util", 1},
                                                  {"HashSet", "java.util", 1},
                                                  {"TreeSet", "java.util", 1},
                                                  {"LinkedHashSet", "java.util", 1},
                                                  {"Collection", "java.util", 1},
                                                  {"Iterator", "java.util", 1},
                                                  {"Optional", "java.util", 1},
                                                  {"Deque", "java.util", 1},
                                                  {"ArrayDeque", "java.util", 1},
                                                  {"Queue", "java.util", 1},
                                                  {"Date", "java.util", 0},
                                                  {"UUID", "java.util", 0},
                                                  {"Locale", "java.util", 0},
                                                  {"Scanner", "java.util", 0},
                                                  {"Function", "java.util.function", 2},
                                                  {"BiFunction", "java.util.function", 3},
                                                  {"Supplier", "java.util.function", 1},
                                                  {"Consumer", "java.util.function", 1},
                                                  {"BiConsumer", "java.util.function", 2},
                                                  {"Predicate", "java.util.function", 1},
                                                  {"File", "java.io", 0},
                                                  {"InputStream", "java.io", 0},
                                                  {"OutputStream", "java.io", 0},
                                                  {"Reader", "java.io", 0},
                                                  {"Writer", "java.io", 0},
                                                  {"PrintStream", "java.io", 0},
                                                  {"Path", "java.nio.file", 0},
                                                  {"BigDecimal", "java.math", 0},
                                                  {"BigInteger", "java.math", 0},
                                                  {"LocalDate", "java.time", 0},
                                                  {"LocalDateTime", "java.time", 0},
                                                  {"Instant", "java.time", 0},
                                                  {"Duration", "java.time", 0}};
    return types;
}

namespace {

// Matches the simple name exactly, case included; null means that the name may be one of the
// plan's own.
const JavaKnownType* knownType(std::string_view name) {
    for (const JavaKnownType& type : javaKnownTypes())
        if (name == type.name)
            return &type;
    return nullptr;
}

// Walks one parameter list from the top down: list takes the parameters in turn, parameterType and
// referenceType descend into each type, and namedType settles every name they reach. Imports and
// new types are written to out_ along the way, so after a refusal it may hold a part of them.
// names_ is never cleared, which makes an object good for a single list.
class JavaListCheck {
public:
    JavaListCheck(const SyntaxTree& tree, ParameterCheck& out) : tree_(tree), out_(out) {}

    // Stops with false at the first parameter it can't take. An empty list passes with a count of
    // 0.
    bool list(TSNode node) {
        const std::vector<TSNode> parameters = namedChildrenOf(node);
        for (size_t k = 0; k < parameters.size(); ++k) {
            const TSNode parameter = parameters[k];
            const std::string_view kind = typeOf(parameter);
            // Zeroed nodes count as null, so a type or name not found below is caught by the null
            // tests before anything reads it.
            TSNode type{}, name{};
            if (kind == "formal_parameter") {
                type = fieldOf(parameter, "type");
                name = fieldOf(parameter, "name");
            } else if (kind == "spread_parameter" && k + 1 == parameters.size()) {
                // A varargs parameter is searched by its children's types: in "final String...
                // parts" the modifiers are passed over, String is the type, and the name lies
                // inside the declarator.
                for (TSNode child : namedChildrenOf(parameter)) {
                    if (typeOf(child) == "variable_declarator")
                        name = fieldOf(child, "name");
                    else if (typeOf(child) != "modifiers")
                        type = child;
                }
            } else {
                return false;
            }
            for (TSNode child : namedChildrenOf(parameter)) {
                const std::string_view part = typeOf(child);
                // The whole text of the modifiers is compared, so an annotation, even beside
                // "final", refuses the list.
                if (part == "modifiers" && tree_.textOf(child) != "final")
                    return false;
                if (part == "variable_declarator" &&
                    namedChildrenOf(child).size() != 1) // no "= value", no dimensions
                    return false;
            }
            // The null tests must come first, since the calls after them read the nodes. The type
            // is checked before the name, so its import or new type is recorded even when the name
            // is then refused.
            if (ts_node_is_null(type) || ts_node_is_null(name) || !parameterType(type) ||
                typeOf(name) != "identifier" || !newName(tree_.textOf(name)))
                return false;
        }
        // Set only when every parameter has passed; a varargs parameter counts as one, so "int a,
        // String... rest" gives 2.
        out_.count = static_cast<int>(parameters.size());
        return true;
    }

private:
    // The insertion is also the test for duplicates: in "int a, long a" the second insert finds
    // "a" there and the list is refused.
    bool newName(std::string_view name) {
        return isIdentifier(name, SkeletonLanguage::Java) &&
               names_.insert(std::string(name)).second;
    }

    bool isPrimitive(TSNode type) const {
        return std::find(kPrimitiveTypes.begin(), kPrimitiveTypes.end(), typeOf(type)) !=
               kPrimitiveTypes.end();
    }

    // Primitives are let in here and not in referenceType, which type arguments go through
    // directly. So List<int> is refused, while List<int[]> passes: the array is a reference type,
    // and its element comes back here.
    bool parameterType(TSNode type) { return isPrimitive(type) || referenceType(type); }

    // A type that may also stand as a type argument.
    bool referenceType(TSNode type) {
        const std::string_view kind = typeOf(type);
        if (kind == "array_type") {
            const TSNode element = fieldOf(type, "element");
            return !ts_node_is_null(element) && parameterType(element);
        }
        if (kind == "type_identifier")
            return namedType(tree_.textOf(type), 0, true);
        // What is left after this is a generic type; a name written with its package, such as
        // java.util.List, is refused here.
        if (kind != "generic_type")
            return false;
        const std::vector<TSNode> parts = namedChildrenOf(type);
        // Both parts must be just these, so a generic type with a qualified name, such as
        // java.util.List<String>, is refused too.
        if (parts.size() != 2 || typeOf(parts[0]) != "type_identifier" ||
            typeOf(parts[1]) != "type_arguments")
            return false;
        const std::vector<TSNode> arguments = namedChildrenOf(parts[1]);
        for (TSNode argument : arguments) {
            if (typeOf(argument) == "wildcard") {
                // A bare "?" has no named child and passes; "? extends Number" has one, Number,
                // checked as a type argument would be.
                const std::vector<TSNode> bound = namedChildrenOf(argument);
                if (bound.size() > 1 || (bound.size() == 1 && !referenceType(bound[0])))
                    return false;
            } else if (!referenceType(argument)) {
                return false;
            }
        }
        // The outer name comes after its arguments. For Map<String, List<Order>>, String passes,
        // Order is noted as a new type, List is matched with 1 argument and Map with 2, and both
        // of these are imported.
        return namedType(tree_.textOf(parts[0]), static_cast<int>(arguments.size()), false);
    }

    // A known type with that many type arguments (a generic one may also stand raw), or a
    // plain name of the plan's own, to be declared.
    bool namedType(std::string_view name, int arguments, bool raw) {
        // The known types are tried first, so that a name such as List is imported and never
        // declared as an empty class of the plan.
        if (const JavaKnownType* known = knownType(name)) {
            // raw is true for a name without angle brackets, whose count is then not compared: Map
            // alone passes, but Map<String> has 1 argument against 2 and is refused.
            if (!raw && arguments != known->typeArguments)
                return false;
            // For Map this makes "java.util.Map"; java.lang's types have an empty package and add
            // nothing.
            if (*known->package)
                out_.includes.insert(std::string(known->package) + "." + known->name);
            return true;
        }
        // A new type is declared as an empty class without type parameters, so Box can be taken
        // but Box<String> can't.
        if (!raw || !isIdentifier(name, SkeletonLanguage::Java))
            return false;
        out_.newTypes.insert(std::string(name));
        return true;
    }

    // Both are references to the caller's objects, which must outlive the check.
    const SyntaxTree& tree_;
    ParameterCheck& out_;
    std::set<std::string> names_;
};

} // namespace

// Java's grammar knows a parameter list only as part of a method, so the text is parsed inside a
// small class with an empty method body, and the list's node is picked out of that tree.
ParameterCheck checkJavaParameters(std::string_view parameters) {
    const WrappedParameters wrapped("class P { void f", parameters, " {} }", CodeLanguage::Java,
                                    "formal_parameters");
    ParameterCheck check;
    // The null test stands first, so the walk starts only when a list was found.
    check.usable = !ts_node_is_null(wrapped.list()) &&
                   JavaListCheck(wrapped.tree(), check).list(wrapped.list());
    // A refused list gives a fresh result, not the one filled so far: in "List a, int a" the
    // import of java.util.List is already noted when the second "a" fails, and it must not reach
    // the skeleton.
    return check.usable ? check : ParameterCheck{};
}

} // namespace virlo
