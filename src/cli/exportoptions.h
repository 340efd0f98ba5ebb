// The exporter's command line: which outputs to write, at which zoom, from which project, in
// which encoding the texts are, and which part of the board the pictures show at what size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/pictureframe.h"

namespace virlo {

enum class OutputKind { Text, Html, Bmp, Png, Svg, Pdf };

struct Output {
    OutputKind kind;
    std::string path; // "-" is standard output (text and HTML only)
};

enum class TextEncoding {
    Windows1252, // the program's own bytes, lines ended by CR LF
    Utf8,        // lines ended by LF
};

struct ExportOptions {
    std::vector<Output> outputs; // in the order given
    float zoom = 2.0f;
    std::string project; // "-" is standard input
    TextEncoding encoding = TextEncoding::Windows1252;
    PictureSizing picture; // the PNG, SVG and PDF; a BMP is always the whole board
    bool help = false;
    bool version = false;
};

// The options in args (without the program name), or nullopt with a Norwegian reason.
std::optional<ExportOptions> parseExportOptions(const std::vector<std::string>& args,
                                                std::string* reason);

// The option that asks for an output of this kind ("--png").
const char* outputOptionName(OutputKind kind);

// The text of --help.
std::string exportUsage();

} // namespace virlo
