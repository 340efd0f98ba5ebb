#include "cli/exportoptions.h"

#include <regex>

namespace virlo {
namespace {

struct OutputOption {
    const char* name;
    OutputKind kind;
    bool mayBeStandardOutput;
};

constexpr OutputOption kOutputOptions[] = {
    {"--text", OutputKind::Text, true}, {"--html", OutputKind::Html, true},
    {"--bmp", OutputKind::Bmp, false},  {"--png", OutputKind::Png, false},
    {"--svg", OutputKind::Svg, false},  {"--pdf", OutputKind::Pdf, false},
};

bool fail(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return false;
}

// The board's zoom steps, 1.0 to 3.0 by 0.5, written as one number ("2", "2.0", "2,50"): a
// decimal comma is taken as well, and nothing may follow the number.
bool parseZoom(const std::string& text, float* zoom) {
    static const std::regex step(R"(0*([1-3])([.,](0+|50*))?)");
    std::smatch parts;
    if (!std::regex_match(text, parts, step))
        return false;
    const bool half = parts[3].length() > 0 && parts[3].str()[0] == '5';
    const float value = static_cast<float>(parts[1].str()[0] - '0') + (half ? 0.5f : 0.0f);
    if (value > 3)
        return false;
    *zoom = value;
    return true;
}

} // namespace

const char* outputOptionName(OutputKind kind) {
    for (const OutputOption& o : kOutputOptions)
        if (o.kind == kind)
            return o.name;
    return "";
}

std::optional<ExportOptions> parseExportOptions(const std::vector<std::string>& args,
                                                std::string* reason) {
    ExportOptions options;
    bool projectGiven = false;
    // The last output option that took the next argument as its file, and that file: when no
    // project is left, it may well have been meant there.
    std::string lastTakenBy, lastTaken;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg == "--version") {
            options.version = true;
            return options;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            // "--text=FILE" as well as "--text FILE".
            std::optional<std::string> value;
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
            }
            const bool valueFollows = !value && i + 1 < args.size();
            auto takeValue = [&]() -> std::optional<std::string> {
                if (value)
                    return value;
                if (valueFollows)
                    return args[++i];
                return std::nullopt;
            };
            if (arg == "--zoom") {
                const std::optional<std::string> z = takeValue();
                if (!z) {
                    fail(reason, "--zoom mangler en verdi.");
                    return std::nullopt;
                }
                if (!parseZoom(*z, &options.zoom)) {
                    fail(reason, "Ugyldig zoom '" + *z + "': bruk 1.0, 1.5, 2.0, 2.5 eller 3.0.");
                    return std::nullopt;
                }
                continue;
            }
            const OutputOption* known = nullptr;
            for (const OutputOption& o : kOutputOptions)
                if (arg == o.name)
                    known = &o;
            if (!known) {
                fail(reason, "Ukjent valg '" + args[i] + "'. Se virlo-export --help.");
                return std::nullopt;
            }
            const std::optional<std::string> path = takeValue();
            if (!path || path->empty()) {
                fail(reason, arg + " mangler et filnavn.");
                return std::nullopt;
            }
            if (*path == "-" && !known->mayBeStandardOutput) {
                fail(reason, arg + " kan ikke skrives til standard ut; oppgi et filnavn.");
                return std::nullopt;
            }
            options.outputs.push_back({known->kind, *path});
            if (valueFollows) {
                lastTakenBy = arg;
                lastTaken = *path;
            }
            continue;
        }
        if (projectGiven) {
            fail(reason, "Bare én prosjektfil kan oppgis.");
            return std::nullopt;
        }
        options.project = arg;
        projectGiven = true;
    }
    if (!projectGiven && !lastTakenBy.empty()) {
        fail(reason, "Ingen prosjektfil oppgitt: '" + lastTaken + "' ble tatt som filnavnet til " +
                         lastTakenBy + ". Mangler filnavnet etter " + lastTakenBy +
                         "? Se virlo-export --help.");
        return std::nullopt;
    }
    if (!projectGiven) {
        fail(reason, "Ingen prosjektfil oppgitt. Se virlo-export --help.");
        return std::nullopt;
    }
    if (options.outputs.empty()) {
        fail(reason, "Ingen utdata valgt. Se virlo-export --help.");
        return std::nullopt;
    }
    return options;
}

std::string exportUsage() {
    return "Bruk: virlo-export [valg] PROSJEKT.vlp\n"
           "\n"
           "Skriver eksportene av en Virlo-plan uten å åpne et vindu.\n"
           "\n"
           "  --text FIL   tekstsammendraget (Windows-1252)\n"
           "  --html FIL   HTML-dokumentet (Windows-1252)\n"
           "  --bmp FIL    brettet som BMP-bilde\n"
           "  --png FIL    brettet som PNG-bilde\n"
           "  --svg FIL    brettet som SVG-tegning\n"
           "  --pdf FIL    brettet som PDF-dokument\n"
           "  --zoom Z     zoom 1.0, 1.5, 2.0, 2.5 eller 3.0 (standard 2.0)\n"
           "  --help       denne teksten\n"
           "  --version    programmets versjon\n"
           "\n"
           "FIL - skriver teksten eller HTML-dokumentet til standard ut, flere etter hverandre.\n"
           "Ingen utdata kan være prosjektfilen, og to utdata kan ikke dele en fil.\n";
}

} // namespace virlo
