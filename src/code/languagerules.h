// What the nodes of each language's grammar mean to the walk that finds definitions: C and
// C++ in one file, as their grammars share their names, Python and Java in theirs.
#pragma once

#include "code/definitionwalk.h"

namespace virlo {

const LanguageRules& cRules();
const LanguageRules& cppRules();
const LanguageRules& pythonRules();
const LanguageRules& javaRules();

} // namespace virlo
