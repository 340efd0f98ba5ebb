// Texts read from outside the program made fit for the project file, which has no escaping: each
// of the file's own tags in them has its "<" turned into a look-alike, so it no longer reads as
// a tag and cuts the plan short when the file is opened again.
#pragma once

#include <string>

namespace virlo {

// text with every tag of the kinds asked for (core/filetags.h) broken; any other "<" stays.
std::string withFileTagsBroken(std::string text, unsigned kinds);

} // namespace virlo
