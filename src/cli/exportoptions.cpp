#include "cli/exportoptions.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace virlo {
namespace {

struct OutputOption {
    const char* name;
    OutputKind kind;
};

constexpr OutputOption kOutputOptions[] = {
    {"--text", OutputKind::Text}, {"--html", OutputKind::Html}, {"--bmp", OutputKind::Bmp},
    {"--png", OutputKind::Png},   {"--svg", OutputKind::Svg},   {"--pdf", OutputKind::Pdf},
};

bool fail(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return false;
}

// The names -f takes, and the file name endings -o knows its format by.
struct FormatName {
    const char* name;
    OutputKind kind;
};
constexpr FormatName kFormatNames[] = {
    {"txt", OutputKind::Text}, {"html", OutputKind::Html}, {"htm", OutputKind::Html},
    {"bmp", OutputKind::Bmp},  {"png", OutputKind::Png},   {"svg", OutputKind::Svg},
    {"pdf", OutputKind::Pdf},
};
constexpr const char* kFormatList = "txt, html, bmp, png, svg eller pdf";

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<OutputKind> formatNamed(const std::string& name) {
    for (const FormatName& f : kFormatNames)
        if (lowered(name) == f.name)
            return f.kind;
    return std::nullopt;
}

// The format a file name's ending names ("plan.HTM" is HTML), if any.
std::optional<OutputKind> formatOfName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    return formatNamed(path.substr(dot + 1));
}

// Only text goes to standard output; pictures need a file.
bool mayBeStandardOutput(OutputKind kind) {
    return kind == OutputKind::Text || kind == OutputKind::Html;
}

bool refusedStandardOutput(const std::string& option, const std::string& path, OutputKind kind,
                           std::string* reason) {
    if (path != "-" || mayBeStandardOutput(kind))
        return false;
    fail(reason, option + " kan ikke skrives til standard ut; oppgi et filnavn.");
    return true;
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
    // The format -f forces on the -o outputs after it, and whether one of them took it.
    std::optional<OutputKind> forced;
    std::string forcedBy;
    bool forcedUsed = true;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            options.help = true;
            return options;
        }
        if (!optionsEnded && (arg == "--version" || arg == "-V")) {
            options.version = true;
            return options;
        }
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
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
            if (arg == "-f" || arg == "--format") {
                const std::optional<std::string> name = takeValue();
                if (!name || name->empty()) {
                    fail(reason, arg + " mangler et format: " + kFormatList + ".");
                    return std::nullopt;
                }
                forced = formatNamed(*name);
                if (!forced) {
                    fail(reason, "Ukjent format '" + *name + "': bruk " + kFormatList + ".");
                    return std::nullopt;
                }
                forcedBy = arg + " " + *name;
                forcedUsed = false;
                continue;
            }
            if (arg == "-o" || arg == "--output") {
                const std::optional<std::string> path = takeValue();
                if (!path || path->empty()) {
                    fail(reason, arg + " mangler et filnavn.");
                    return std::nullopt;
                }
                const std::optional<OutputKind> kind = forced ? forced : formatOfName(*path);
                if (!kind) {
                    fail(reason, *path == "-"
                                     ? "Standard ut har ingen filendelse: oppgi formatet med -f."
                                     : "Formatet til '" + *path +
                                           "' kan ikke ses av filendelsen: bruk .txt, .html, "
                                           ".htm, .bmp, .png, .svg eller .pdf, eller oppgi "
                                           "formatet med -f.");
                    return std::nullopt;
                }
                if (refusedStandardOutput(arg, *path, *kind, reason))
                    return std::nullopt;
                options.outputs.push_back({*kind, *path});
                forcedUsed = true;
                if (valueFollows) {
                    lastTakenBy = arg;
                    lastTaken = *path;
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
            if (refusedStandardOutput(arg, *path, known->kind, reason))
                return std::nullopt;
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
    if (!forcedUsed) {
        fail(reason, forcedBy + " gjelder -o-utdata som kommer etter det, og ingen gjør det.");
        return std::nullopt;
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
           "  -o, --output FIL\n"
           "               en utdatafil i formatet filendelsen gir (.txt, .html, .htm,\n"
           "               .bmp, .png, .svg, .pdf); kan gis flere ganger\n"
           "  -f, --format FORMAT\n"
           "               formatet til -o-utdata etter det, uansett endelse: txt, html,\n"
           "               bmp, png, svg eller pdf\n"
           "  --zoom Z     zoom 1.0, 1.5, 2.0, 2.5 eller 3.0 (standard 2.0)\n"
           "  -h, --help   denne teksten\n"
           "  -V, --version\n"
           "               programmets versjon\n"
           "  --           slutt på valgene: det som følger er prosjektfilen\n"
           "\n"
           "FIL - skriver teksten eller HTML-dokumentet til standard ut, flere etter hverandre.\n"
           "Ingen utdata kan være prosjektfilen, og to utdata kan ikke dele en fil.\n";
}

} // namespace virlo
