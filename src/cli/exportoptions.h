// The exporter's command line: which outputs to write, at which zoom, from which project, in
// which encoding the texts are, which part of the board the pictures show at what size, and the
// language of a code skeleton or the folder of code the plan is compared with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "code/skeleton.h"
#include "export/pictureframe.h"

namespace virlo {

// Skeleton and the comparisons are what -o writes when --skeleton or --compare is given.
enum class OutputKind { Text, Html, Bmp, Png, Svg, Pdf, Skeleton, ComparisonText, ComparisonHtml };

struct Output {
    OutputKind kind;
    std::string path; // "-" is standard output (all but the pictures)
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
    std::optional<SkeletonLanguage> skeleton; // --skeleton
    std::string compareFolder;                // --compare; empty when not given
    bool help = false;
    bool version = false;
};

// The options in args (without the program name), or nullopt with a Norwegian reason.
std::optional<ExportOptions> parseExportOptions(const std::vector<std::string>& args,
                                                std::string* reason);

// The option that asks for an output of this kind ("--png", "--skeleton").
const char* outputOptionName(OutputKind kind);

// The text of --help.
std::string exportUsage();

} // namespace virlo
