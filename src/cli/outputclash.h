// Outputs that would write over what the run still needs: the plan itself, or a file that a
// second output of the same run would replace.
#pragma once

#include <optional>
#include <string>

#include "cli/exportoptions.h"

namespace virlo {

// A Norwegian reason naming the file when an output is the plan (also through a link, a hard
// link or another spelling of its path, or the file standard input is opened on when the plan is
// read from there) or when two outputs name one file; nothing otherwise.
// Standard output ("-"), devices and pipes may take several outputs: each is written after
// the other, none replaces another.
std::optional<std::string> outputClash(const ExportOptions& options);

} // namespace virlo
