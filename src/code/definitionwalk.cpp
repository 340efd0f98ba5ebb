/*
 * Walks a syntax tree and returns the definitions found in it, each with its scope, parameters,
 * comment and calls. The LanguageRules decide what a node means, and the walk acts on that
 * meaning: it records definitions, extends scopes and credits calls to the definition they stand
 * in. Each node waits on an explicit stack together with its surroundings, so no state has to be
 * undone on leaving a subtree. Children are pushed in reverse and so visited in source order,
 * which is also the order of the result.
 */
#include "code/definitionwalk.h"

#include <cstring>

#include "code/doccomments.h"

namespace virlo {

namespace {

struct Visit {
    Visit(TSNode node, int definition = -1, int scope = -1, bool anonymous = false)
        : node(node), definition(definition), scope(scope), anonymous(anonymous) {}

    TSNode node;
    int definition = -1; // the definition whose calls stand here; -1 outside every one
    int scope = -1;      // into the walk's scopes; -1 at file level
    // Set below an anonymous class until a named class inside it clears it again.
    bool anonymous = false;
    LeadingComments comments;
};

// Tree-sitter counts rows from 0, the lines given out count from 1.
int lineOf(TSNode node) {
    return static_cast<int>(ts_node_start_point(node).row) + 1;
}

// Tells a comment on a line of its own from one trailing code: in "int x; // y" the search
// backwards meets the semicolon and fails.
bool startsItsLine(TSNode node, std::string_view text) {
    for (size_t at = ts_node_start_byte(node); at > 0; --at) {
        const char c = text[at - 1];
        if (c == '\n')
            return true;
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

// The named children of node, each with the comments right above it, through one cursor:
// asking a node for its i-th child walks its children from the first.
class Children {
public:
    explicit Children(TSNode root) : cursor_(ts_tree_cursor_new(root)) {}
    ~Children() { ts_tree_cursor_delete(&cursor_); }
    // The cursor owns memory freed in the destructor; a copy would free it twice.
    Children(const Children&) = delete;
    Children& operator=(const Children&) = delete;

    template <typename Take>
    void of(TSNode node, std::string_view text, const LanguageRules& rules, Take take) {
        ts_tree_cursor_reset(&cursor_, node);
        if (!ts_tree_cursor_goto_first_child(&cursor_))
            return;
        TSNode first{};
        TSNode last{};
        // True while first to last hold an unbroken run of comments, each starting its own line.
        bool run = false;
        do {
            const TSNode child = ts_tree_cursor_current_node(&cursor_);
            if (rules.isComment(child)) {
                // A trailing comment closes the run and opens none, so it is not attached to the
                // node on the next line. A comment after a blank line starts a new run, dropping
                // the one before.
                const bool alone = startsItsLine(child, text);
                if (run && alone && adjoins(last, child)) {
                    last = child;
                } else {
                    run = alone;
                    first = last = child;
                }
                continue;
            }
            LeadingComments comments;
            // With comments on rows 3 and 4 and the node on row 5, all covers both comments and
            // last only the second. With the node on row 6 it gets neither.
            if (run && adjoins(last, child)) {
                comments.all = between(text, first, last);
                comments.last = between(text, last, last);
            }
            // Any child that is no comment ends the run, even an unnamed token, which is not
            // handed to take.
            run = false;
            if (ts_node_is_named(child))
                take(child, comments);
        } while (ts_tree_cursor_goto_next_sibling(&cursor_));
    }

private:
    // No blank line between them.
    static bool adjoins(TSNode above, TSNode below) {
        return ts_node_start_point(below).row <= ts_node_end_point(above).row + 1;
    }
    static std::string_view between(std::string_view text, TSNode first, TSNode last) {
        // Cuts one stretch of the source, so line breaks and indentation between the comments stay
        // in it.
        const uint32_t start = ts_node_start_byte(first);
        return text.substr(start, ts_node_end_byte(last) - start);
    }
    TSTreeCursor cursor_;
};

} // namespace

TSNode field(TSNode node, const char* name) {
    // Passing a null node through lets calls be chained without a test at each step.
    if (ts_node_is_null(node))
        return node;
    return ts_node_child_by_field_name(node, name, static_cast<uint32_t>(std::strlen(name)));
}

bool isType(TSNode node, std::string_view type) {
    return !ts_node_is_null(node) && ts_node_type(node) == type;
}

std::string_view fieldText(TSNode node, const char* name, const SyntaxTree& tree) {
    const TSNode child = field(node, name);
    return ts_node_is_null(child) ? std::string_view{} : tree.textOf(child);
}

NodeMeaning definitionFromFields(TSNode node, const SyntaxTree& tree) {
    const TSNode body = field(node, "body");
    const TSNode parameters = field(node, "parameters");
    const std::string_view name = fieldText(node, "name", tree);
    // A declaration without a body is no definition and gives an empty meaning.
    if (ts_node_is_null(body) || ts_node_is_null(parameters) || name.empty())
        return {};
    NodeMeaning meaning{NodeMeaning::Kind::Definition, std::string(name),
                        oneSpaced(tree.textOf(parameters))};
    // Only the body is walked further, so calls in default values of the parameters are not
    // recorded.
    meaning.inner.push_back(body);
    return meaning;
}

NodeMeaning classFromFields(TSNode node, const SyntaxTree& tree) {
    const std::string_view name = fieldText(node, "name", tree);
    return name.empty() ? NodeMeaning{} : NodeMeaning{NodeMeaning::Kind::Class, std::string(name)};
}

namespace {

// The definition a node's meaning makes, its parameters and comment taken from the meaning.
CodeDefinition definitionOf(NodeMeaning& meaning, std::string qualifiedName,
                            std::string_view separator, const std::string& file,
                            CodeLanguage language, TSNode node) {
    CodeDefinition definition;
    // "a::b::f" gives the scope "a::b"; a name without separator leaves the scope empty. This must
    // come before the name is moved away.
    const size_t cut = qualifiedName.rfind(separator);
    if (cut != std::string::npos)
        definition.scope = qualifiedName.substr(0, cut);
    definition.qualifiedName = std::move(qualifiedName);
    definition.parameters = std::move(meaning.parameters);
    definition.comment = std::move(meaning.comment);
    definition.summary = firstSentence(definition.comment);
    definition.file = file;
    definition.line = lineOf(node);
    definition.language = language;
    return definition;
}

} // namespace

std::vector<CodeDefinition> walkDefinitions(const SyntaxTree& tree, const LanguageRules& rules,
                                            const std::string& file, CodeLanguage language) {
    using Kind = NodeMeaning::Kind;
    const std::string_view separator = rules.separator();
    std::vector<CodeDefinition> definitions;
    std::vector<std::string> scopes;
    const auto qualified = [&](int scope, const std::string& name) {
        // Each entry in scopes is already a full name, so one join is enough at any depth.
        return scope < 0 ? name : scopes[scope] + std::string(separator) + name;
    };

    // Depth first through an explicit stack: a generated file's long chains of expressions
    // nest deeper than a thread's stack would allow.
    std::vector<Visit> stack{Visit(tree.root())};
    std::vector<Visit> children;
    Children walker(tree.root());
    while (!stack.empty()) {
        // A copy, as pushing onto the stack may move its elements.
        const Visit visit = stack.back();
        stack.pop_back();
        NodeMeaning meaning = rules.meaningOf(visit.node, tree, visit.comments);
        // What the children inherit. The comments are cleared, or they would reach every
        // descendant.
        Visit inside = visit;
        inside.comments = {};
        switch (meaning.kind) {
        case Kind::Definition:
            // An anonymous class's method is none: what it calls, the one it stands in calls.
            if (!visit.anonymous) {
                definitions.push_back(definitionOf(meaning, qualified(visit.scope, meaning.name),
                                                   separator, file, language, visit.node));
                // An index, not a pointer, since the vector may move its elements as it grows.
                inside.definition = static_cast<int>(definitions.size()) - 1;
                if (rules.definitionsNest()) {
                    scopes.push_back(definitions.back().qualifiedName);
                    inside.scope = static_cast<int>(scopes.size()) - 1;
                }
            }
            // Pushed in reverse so that the first part is visited first. The continue then skips
            // the general walk over the children, so nothing outside inner is visited.
            for (auto it = meaning.inner.rbegin(); it != meaning.inner.rend(); ++it) {
                inside.node = *it;
                stack.push_back(inside);
            }
            continue;
        case Kind::Class:
            scopes.push_back(qualified(visit.scope, meaning.name));
            inside.scope = static_cast<int>(scopes.size()) - 1;
            // The methods of a named class count as definitions again, even inside an anonymous
            // one. Calls outside its methods still go to the definition around the class.
            inside.anonymous = false;
            break;
        case Kind::AnonymousClass:
            inside.anonymous = true;
            break;
        case Kind::Call:
            // A call outside every definition is dropped. Its children are walked all the same, so
            // f(g()) records f and then g.
            if (visit.definition >= 0)
                definitions[visit.definition].calls.push_back(
                    {std::move(meaning.name), std::move(meaning.qualifier), lineOf(visit.node)});
            break;
        case Kind::PassesComments:
            // For a node that merely wraps another: the comment above the wrapper goes on to its
            // children.
            inside.comments = visit.comments;
            break;
        case Kind::Other:
            break;
        }
        children.clear();
        walker.of(visit.node, tree.text(), rules,
                  [&](TSNode child, const LeadingComments& comments) {
                      Visit next = inside;
                      next.node = child;
                      // Comments right above the child replace those passed down.
                      if (!comments.all.empty())
                          next.comments = comments;
                      children.push_back(next);
                  });
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return definitions;
}

} // namespace virlo
