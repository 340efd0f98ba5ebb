#include "code/codecomparison.h"

namespace virlo {

CodeComparison compareWithCode(const Store&, const CodeTree&) {
    return {}; // TODO(compare)
}

std::string comparisonHtml(const App&, const CodeComparison&, const CodeTree&) {
    return {}; // TODO(compare)
}

std::string comparisonText(const CodeComparison&, const CodeTree&) {
    return {}; // TODO(compare)
}

} // namespace virlo
