// The importer's work: the code under a folder read, made into a plan on a board laid out by
// its links, the plan written with the program's writer and what was read told on standard
// error.
#pragma once

#include <string>

#include "cli/importoptions.h"

namespace virlo {

// 0 when the plan was written; 1 with the reason on standard error otherwise, the file named
// by -o left as it was.
int runImport(const ImportOptions& options, const std::string& programPath);

} // namespace virlo
