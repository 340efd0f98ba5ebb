/*
 * Sends a parameter list to its language's checker and holds the shared means of reading such a
 * list as a syntax tree. WrappedParameters parses the list inside wrapper text and hands out a
 * node only when it matches the list exactly; the free functions then read a node's type, fields
 * and children.
 */
#include "code/skeletonparameters.h"

namespace virlo {

ParameterCheck checkParameters(std::string_view parameters, SkeletonLanguage language) {
    switch (language) {
    case SkeletonLanguage::Cpp:
        return checkCppParameters(parameters);
    case SkeletonLanguage::Python:
        return checkPythonParameters(parameters);
    case SkeletonLanguage::Java:
        return checkJavaParameters(parameters);
    }
    return {};
}

// text_ has to be built before tree_, which parses it in place, so their order in the class
// matters.
WrappedParameters::WrappedParameters(std::string_view before, std::string_view parameters,
                                     std::string_view after, CodeLanguage language,
                                     std::string_view listType)
    : text_(std::string(before) + std::string(parameters) + std::string(after)),
      tree_(text_, language) {
    if (tree_.hasErrors())
        return;
    const auto from = static_cast<std::uint32_t>(before.size());
    const auto to = static_cast<std::uint32_t>(before.size() + parameters.size());
    const TSNode list = ts_node_descendant_for_byte_range(tree_.root(), from, to);
    // With "void f" before "(int a)" the node must span bytes 6 to 13. "(int a), g(int b)" can
    // parse without error too, but no single list spans it, so list_ stays null.
    if (!ts_node_is_null(list) && typeOf(list) == listType && ts_node_start_byte(list) == from &&
        ts_node_end_byte(list) == to)
        list_ = list;
}

std::string_view typeOf(TSNode node) {
    return ts_node_type(node);
}

TSNode fieldOf(TSNode node, std::string_view field) {
    return ts_node_child_by_field_name(node, field.data(),
                                       static_cast<std::uint32_t>(field.size()));
}

std::vector<TSNode> namedChildrenOf(TSNode node) {
    std::vector<TSNode> children;
    const std::uint32_t count = ts_node_named_child_count(node);
    for (std::uint32_t k = 0; k < count; ++k) {
        const TSNode child = ts_node_named_child(node, k);
        if (typeOf(child) != "comment")
            children.push_back(child);
    }
    return children;
}

} // namespace virlo
