// Reading a folder's code for a command of the code menu: with the progress window and its
// "Avbryt" shown while it reads, and the user told when the folder cannot be read or holds no
// source files.
#pragma once

#include <optional>
#include <string>

#include "code/codemodel.h"

namespace virlo {

struct App;

// Nullopt when the reading was cancelled (nothing said then), failed or found no source files
// (said).
std::optional<CodeTree> readCodeTreeWithProgress(App& app, const std::string& folder);

} // namespace virlo
