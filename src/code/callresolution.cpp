#include "code/callresolution.h"

namespace virlo {

ResolvedCalls resolveCalls(const CodeTree& tree) {
    ResolvedCalls resolved;
    resolved.calls.resize(tree.definitions.size()); // TODO(reader)
    return resolved;
}

} // namespace virlo
