// Which definition each call of a code tree reaches: by name, first within the caller's class,
// then its file, then across the tree when the name is unique there. Calls that reach none or
// several are counted, not guessed.
#pragma once

#include <cstdint>
#include <vector>

#include "code/codemodel.h"

namespace virlo {

struct ResolvedCall {
    int target = -1; // index into the tree's definitions
    int line = 0;    // of the first call to it
};

struct ResolvedCalls {
    // Per definition, the distinct definitions it calls, by target index; never itself.
    std::vector<std::vector<ResolvedCall>> calls;
    std::int64_t unresolved = 0; // calls of a name no definition of the tree has
    std::int64_t ambiguous = 0;  // calls of a name several definitions share at every level
};

ResolvedCalls resolveCalls(const CodeTree& tree);

} // namespace virlo
