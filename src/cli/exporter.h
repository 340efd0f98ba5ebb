// The exporter's work: the project read with the program's reader and start-up, the board
// laid out and drawn at the asked zoom when a picture is asked for, and each output written as
// the program writes it.
#pragma once

#include <string>

#include "cli/exportoptions.h"

namespace virlo {

// 0 when every output was written; 1 with the reasons on standard error otherwise.
int runExport(const ExportOptions& options, const std::string& programPath);

} // namespace virlo
