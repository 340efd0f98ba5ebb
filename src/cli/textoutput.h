// The exporter's text and HTML written in parts as they are made, in Windows-1252 with CR LF or
// in UTF-8 with LF, to a file that replaces its target only when complete, or to standard
// output: a big plan's summary is never held whole, nor twice.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cli/exportoptions.h"

namespace virlo {

struct App;

// Hands the text to its argument in parts, each ending at a line end.
using TextMaker = std::function<void(const std::function<void(std::string_view)>& part)>;

// path "-" is standard output. A failure is printed, naming the file and the reason; false then,
// and a file that was there stays as it was.
bool writeTextOutput(App& app, const std::string& path, TextEncoding encoding,
                     const TextMaker& make);

} // namespace virlo
