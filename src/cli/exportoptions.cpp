/*
 * Turns the exporter's arguments into one ExportOptions, or into a single reason for refusing the
 * line. A loop reads the arguments in order: options with a value go through a table of readers,
 * direct outputs such as --png are stored with their kind at once, and -o outputs are stored with
 * their kind still open. When the line has ended, the rules that span several options are checked
 * and the open kinds are settled, since --skeleton or --compare may stand after the -o they
 * govern. The first failure ends the reading, and its text goes to the reason.
 */
#include "cli/exportoptions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <regex>

#include "cli/choices.h"
#include "cli/commandline.h"

namespace virlo {
namespace {

// Read in both directions: the parser goes from name to kind, outputOptionName from kind to name.
// The parser compares these names as written, so "--PNG" is an unknown option.
constexpr Choice<OutputKind> kOutputOptions[] = {
    {"--text", OutputKind::Text}, {"--html", OutputKind::Html}, {"--bmp", OutputKind::Bmp},
    {"--png", OutputKind::Png},   {"--svg", OutputKind::Svg},   {"--pdf", OutputKind::Pdf},
};

// The names -f takes, and the file name endings -o knows its format by.
constexpr Choice<OutputKind> kFormatNames[] = {
    {"txt", OutputKind::Text}, {"html", OutputKind::Html}, {"htm", OutputKind::Html},
    {"bmp", OutputKind::Bmp},  {"png", OutputKind::Png},   {"svg", OutputKind::Svg},
    {"pdf", OutputKind::Pdf},
};
// Written by hand for the refusals, with "htm" left out. A format added to kFormatNames has to be
// added here too, or the refusals will not offer it.
constexpr const char* kFormatList = "txt, html, bmp, png, svg eller pdf";

// Only the given name is lowered, so the table's names must be in lower case to match. An empty
// name, as from "plan.", matches none of them.
std::optional<OutputKind> formatNamed(const std::string& name) {
    for (const Choice<OutputKind>& f : kFormatNames)
        if (lowered(name) == f.name)
            return f.value;
    return std::nullopt;
}

// The format a file name's ending names ("plan.HTM" is HTML), if any.
std::optional<OutputKind> formatOfName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: in "out.d/plan" the dot is at 3 and the
    // slash at 5, so the file has no ending.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    return formatNamed(path.substr(dot + 1));
}

// Only text goes to standard output; pictures need a file.
bool mayBeStandardOutput(OutputKind kind) {
    // Named by exclusion, so the skeleton and the comparison count as text here. A new picture
    // kind must be added, or "-" would be accepted for it.
    return kind != OutputKind::Bmp && kind != OutputKind::Png && kind != OutputKind::Svg &&
           kind != OutputKind::Pdf;
}

// True means refused, the reverse of fail(), which gives false. That is why the reason is set
// first and true returned on its own.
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
    // Group 1 is the whole step and group 3 the decimals, either all zeros or a 5 followed by
    // zeros. "02,50" gives "2" and "50", so 2.5; "2.25" does not match.
    static const std::regex step(R"(0*([1-3])([.,](0+|50*))?)");
    std::smatch parts;
    if (!std::regex_match(text, parts, step))
        return false;
    const bool half = parts[3].length() > 0 && parts[3].str()[0] == '5';
    const float value = static_cast<float>(parts[1].str()[0] - '0') + (half ? 0.5f : 0.0f);
    // The pattern lets "3.5" through, because it judges the whole step and the half apart; this
    // stops it above the last step.
    if (value > 3)
        return false;
    *zoom = value;
    return true;
}

// A number written with a decimal point or a decimal comma ("0.5", "0,5", "2"), nothing else.
std::optional<double> decimalNumber(const std::string& text) {
    // The pattern is stricter than from_chars: it keeps out signs, exponents, "inf" and a number
    // that begins or ends with its separator, such as ",5" or "5.".
    static const std::regex number(R"([0-9]+([.,][0-9]+)?)");
    if (!std::regex_match(text, number))
        return std::nullopt;
    std::string pointed = text;
    // from_chars takes a point whatever the locale, so "0,5" has to become "0.5"; otherwise it
    // would stop after the 0 and the end check below would refuse the number.
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    double value = 0;
    const auto [end, error] =
        std::from_chars(pointed.data(), pointed.data() + pointed.size(), value);
    // Digits alone can still fail: a number too large for a double matches the pattern but comes
    // back with an error.
    if (error != std::errc() || end != pointed.data() + pointed.size())
        return std::nullopt;
    return value;
}

// A whole number of pixels above 0, no more than a side of a PNG may have.
std::optional<std::int64_t> pixelCount(const std::string& text) {
    constexpr std::int64_t kMostPixels = 2147483647;
    static const std::regex digits("[0-9]+");
    if (!std::regex_match(text, digits))
        return std::nullopt;
    std::int64_t value = 0;
    // The 64-bit value has room for numbers just past the limit: 2147483648 is read whole and then
    // refused by the bound, while one too long for 64 bits is refused by the error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMostPixels)
        return std::nullopt;
    return value;
}

// Options that take a value and set one thing about the outputs: each reads its value, or
// gives the reason it cannot.
using ValueReader = bool (*)(const std::string& value, ExportOptions& options, std::string* reason);

bool readZoom(const std::string& value, ExportOptions& options, std::string* reason) {
    // fail() gives false, so the whole expression is the reader's answer. parseZoom writes the
    // zoom only when it accepts the text.
    return parseZoom(value, &options.zoom) ||
           fail(reason, "Ugyldig zoom '" + value + "': bruk 1.0, 1.5, 2.0, 2.5 eller 3.0.");
}

// In this table and the two below, names must be in lower case, since readChoice lowers the word
// but not the name. Their order is the order in which a refusal lists them.
constexpr Choice<TextEncoding> kEncodings[] = {{"windows-1252", TextEncoding::Windows1252},
                                               {"utf-8", TextEncoding::Utf8}};
constexpr Choice<PictureCrop> kCrops[] = {{"cells", PictureCrop::Cells},
                                          {"board", PictureCrop::Board}};
constexpr Choice<PictureBackground> kBackgrounds[] = {{"board", PictureBackground::Board},
                                                      {"white", PictureBackground::White},
                                                      {"none", PictureBackground::None}};

bool readEncoding(const std::string& value, ExportOptions& options, std::string* reason) {
    return readChoice(value, kEncodings, "tegnsett", options.encoding, reason);
}

bool readCrop(const std::string& value, ExportOptions& options, std::string* reason) {
    return readChoice(value, kCrops, "utsnitt", options.picture.crop, reason);
}

bool readBackground(const std::string& value, ExportOptions& options, std::string* reason) {
    return readChoice(value, kBackgrounds, "bakgrunn", options.picture.background, reason);
}

bool readScale(const std::string& value, ExportOptions& options, std::string* reason) {
    const std::optional<double> scale = decimalNumber(value);
    // The missing number is tested first, as the comparisons read through the optional. The limits
    // are constants but the message spells them out, so the two must be changed together.
    if (!scale || *scale < kLeastScale || *scale > kMostScale)
        return fail(reason, "Ugyldig skala '" + value + "': bruk et tall fra 0,05 til 8.");
    options.picture.scale = *scale;
    return true;
}

// Shared by both sides: pixels refers to the field to set, which keeps its value on a refusal, and
// side is the word the message uses.
bool readPixels(const std::string& value, std::int64_t& pixels, const char* side,
                std::string* reason) {
    const std::optional<std::int64_t> count = pixelCount(value);
    if (!count)
        return fail(reason, std::string("Ugyldig ") + side + " '" + value +
                                "': bruk et helt antall punkter fra 1 til 2147483647.");
    pixels = *count;
    return true;
}

bool readWidth(const std::string& value, ExportOptions& options, std::string* reason) {
    return readPixels(value, options.picture.fitWidth, "bredde", reason);
}

bool readHeight(const std::string& value, ExportOptions& options, std::string* reason) {
    return readPixels(value, options.picture.fitHeight, "høyde", reason);
}

bool readSkeleton(const std::string& value, ExportOptions& options, std::string* reason) {
    // The field is assigned before it is tested, so an unknown language leaves it empty; the
    // caller then drops the whole set of options.
    options.skeleton = skeletonLanguageNamed(lowered(value));
    return options.skeleton ||
           fail(reason, "Ugyldig språk '" + value + "': bruk cpp, python eller java.");
}

bool readCompareFolder(const std::string& value, ExportOptions& options, std::string* reason) {
    // An empty folder means "no comparison" in the checks after the loop, so "--compare=" would
    // otherwise pass as if the option had not been given.
    if (value.empty())
        return fail(reason, "--compare mangler en mappe med kode.");
    options.compareFolder = value;
    return true;
}

struct ValueOption {
    const char* name;
    ValueReader read;
};
// Adding an option that takes a value needs a reader and a row here, and a line in exportUsage.
// Each reader overwrites its field, so when an option is repeated the last value holds.
constexpr ValueOption kValueOptions[] = {
    {"--zoom", readZoom},     {"--encoding", readEncoding},     {"--crop", readCrop},
    {"--scale", readScale},   {"--background", readBackground}, {"--width", readWidth},
    {"--height", readHeight}, {"--skeleton", readSkeleton},     {"--compare", readCompareFolder},
};

const ValueOption* valueOptionNamed(const std::string& name) {
    for (const ValueOption& o : kValueOptions)
        if (name == o.name)
            return &o;
    return nullptr;
}

// An -o output waits for the end of the line to learn what it is: --skeleton and --compare
// make it theirs wherever they stand.
struct FileOutput {
    // An index and not a pointer, because the outputs' vector may move its elements as later
    // outputs are added.
    size_t index; // into the options' outputs
    // As the user wrote it, "-o" or "--output", so a refusal can name it.
    std::string option;
    std::optional<OutputKind> forced; // by -f
    std::string forcedBy;             // "-f png"
};

// The comparison is a text or an HTML page, by -f or the file's ending.
bool resolveComparison(const FileOutput& pending, Output& output, std::string* reason) {
    const std::optional<OutputKind> kind =
        pending.forced ? pending.forced : formatOfName(output.path);
    // An empty optional equals neither kind, so a file without a known ending falls through to the
    // refusals along with the pictures.
    if (kind == OutputKind::Text || kind == OutputKind::Html) {
        output.kind =
            kind == OutputKind::Text ? OutputKind::ComparisonText : OutputKind::ComparisonHtml;
        return true;
    }
    // A forced format is blamed by its own words, such as "-f png"; advice about the file's ending
    // would not help, since -f overrides it.
    if (pending.forced)
        return fail(reason, "Sammenligningen med koden skrives som txt eller html: " +
                                pending.forcedBy + " gjelder ikke den.");
    return fail(reason, output.path == "-"
                            ? "Standard ut har ingen filendelse: oppgi formatet til "
                              "sammenligningen med -f txt eller -f html."
                            : "Sammenligningen med koden skrives som tekst eller HTML: gi '" +
                                  output.path +
                                  "' endelsen .txt, .html eller .htm, eller oppgi formatet med "
                                  "-f txt eller -f html.");
}

// What an -o output writes: the skeleton, the comparison, or the format its ending or -f names.
bool resolveFileOutput(const FileOutput& pending, ExportOptions& options, std::string* reason) {
    Output& output = options.outputs[pending.index];
    // With a skeleton the file's ending is not looked at, so "-o plan.txt" also gets the skeleton.
    // A -f is refused, not ignored, because the language comes from --skeleton.
    if (options.skeleton) {
        if (pending.forced)
            return fail(reason, pending.forcedBy +
                                    " gjelder ikke kodeskjelettet: språket gis med --skeleton.");
        output.kind = OutputKind::Skeleton;
        return true;
    }
    if (!options.compareFolder.empty())
        return resolveComparison(pending, output, reason);
    const std::optional<OutputKind> kind =
        pending.forced ? pending.forced : formatOfName(output.path);
    if (!kind)
        return fail(reason, output.path == "-"
                                ? "Standard ut har ingen filendelse: oppgi formatet med -f."
                                : "Formatet til '" + output.path +
                                      "' kan ikke ses av filendelsen: bruk .txt, .html, "
                                      ".htm, .bmp, .png, .svg eller .pdf, eller oppgi "
                                      "formatet med -f.");
    output.kind = *kind;
    // The kind of an -o output is first known here, so "-f png -o -" is refused at this point,
    // while "--png -" is refused during the loop.
    return !refusedStandardOutput(pending.option, output.path, *kind, reason);
}

// The skeleton and the comparison are written by -o, and by nothing else.
bool checkCodeOutputs(const ExportOptions& options, const std::vector<FileOutput>& fileOutputs,
                      std::string* reason) {
    // Has to be settled before resolveFileOutput runs: it tests the skeleton first and would pass
    // over the comparison without a word.
    if (options.skeleton && !options.compareFolder.empty())
        return fail(reason, "--skeleton og --compare kan ikke brukes sammen: -o skriver enten "
                            "kodeskjelettet eller sammenligningen. Kjør dem hver for seg.");
    const char* given = options.skeleton                 ? "--skeleton"
                        : !options.compareFolder.empty() ? "--compare"
                                                         : nullptr;
    if (given && fileOutputs.empty())
        return fail(reason, std::string(given) + " skriver til filen -o oppgir, og ingen -o er "
                                                 "oppgitt. Se virlo-export --help.");
    return true;
}

} // namespace

// Goes by the kind alone, so a PNG asked for with -o is also named "--png". A kind without an
// option gives an empty name, not null.
const char* outputOptionName(OutputKind kind) {
    if (kind == OutputKind::Skeleton)
        return "--skeleton";
    if (kind == OutputKind::ComparisonText || kind == OutputKind::ComparisonHtml)
        return "--compare";
    for (const Choice<OutputKind>& o : kOutputOptions)
        if (o.value == kind)
            return o.name;
    return "";
}

std::optional<ExportOptions> parseExportOptions(const std::vector<std::string>& args,
                                                std::string* reason) {
    // Filled step by step, and handed out only on success or when help or version is asked for.
    ExportOptions options;
    bool projectGiven = false;
    // The last output option that took the next argument as its file, and that file: when no
    // project is left, it may well have been meant there.
    std::string lastTakenBy, lastTaken;
    // The format -f forces on the -o outputs after it, and whether one of them took it.
    std::optional<OutputKind> forced;
    std::string forcedBy;
    // True while no -f is waiting for an output, so a line without -f passes the check at the end.
    bool forcedUsed = true;
    std::vector<FileOutput> fileOutputs;
    // Kept apart from the scale itself, because "--scale 1" sets the same value as the default and
    // could not be told from no --scale.
    bool scaled = false;
    CommandLine line(args);
    while (line.next()) {
        // Returns before the checks after the loop, so "--help" needs no project. A mistake
        // earlier in the line is still refused first, and in "-o --help" the word is a file name.
        if (asksForHelpOrVersion(line, options))
            return options;
        if (line.isOption()) {
            // Refers to the line's own name, which takeValue leaves alone and next() replaces, so
            // it holds for this turn of the loop.
            const std::string& arg = line.name();
            if (const ValueOption* option = valueOptionNamed(arg)) {
                const std::optional<std::string> given = line.takeValue();
                if (!given)
                    return refuse(reason, arg + " mangler en verdi.");
                if (!option->read(*given, options, reason))
                    return std::nullopt;
                scaled = scaled || arg == "--scale";
                continue;
            }
            if (arg == "-f" || arg == "--format") {
                const std::optional<std::string> name = line.takeValue();
                if (!name || name->empty())
                    return refuse(reason, arg + " mangler et format: " + kFormatList + ".");
                forced = formatNamed(*name);
                if (!forced)
                    return refuse(reason,
                                  "Ukjent format '" + *name + "': bruk " + kFormatList + ".");
                forcedBy = arg + " " + *name;
                // The format stays in force for each later -o until another -f: "-f png -o a -o b"
                // makes both PNG. In "-f png -f svg -o a" the first is replaced without complaint.
                forcedUsed = false;
                continue;
            }
            if (arg == "-o" || arg == "--output") {
                const std::optional<std::string> path = line.takeValue();
                if (!path || path->empty())
                    return refuse(reason, arg + " mangler et filnavn.");
                // The index is taken before the output is added on the next line, so it is the
                // place that output will get. The kind Text stands there until resolveFileOutput
                // sets it.
                fileOutputs.push_back({options.outputs.size(), arg, forced, forcedBy});
                options.outputs.push_back({OutputKind::Text, *path});
                forcedUsed = true;
                // A value written after "=" was plainly meant for the option, so only one taken
                // from the next argument is remembered as a possible project.
                if (line.valueWasNextArgument()) {
                    lastTakenBy = arg;
                    lastTaken = *path;
                }
                continue;
            }
            const Choice<OutputKind>* known = nullptr;
            for (const Choice<OutputKind>& o : kOutputOptions)
                if (arg == o.name)
                    known = &o;
            if (!known)
                return refuse(reason,
                              "Ukjent valg '" + line.written() + "'. Se virlo-export --help.");
            const std::optional<std::string> path = line.takeValue();
            if (!path || path->empty())
                return refuse(reason, arg + " mangler et filnavn.");
            // This kind is already final, so "-" can be judged at once, without waiting for the
            // end of the line.
            if (refusedStandardOutput(arg, *path, known->value, reason))
                return std::nullopt;
            options.outputs.push_back({known->value, *path});
            if (line.valueWasNextArgument()) {
                lastTakenBy = arg;
                lastTaken = *path;
            }
            continue;
        }
        // A lone "-" is an operand and lands here as the project, as does everything after "--".
        if (projectGiven)
            return refuse(reason, "Bare én prosjektfil kan oppgis.");
        options.project = line.name();
        projectGiven = true;
    }
    // Checked after the loop so that the options may come in either order. readPixels accepts
    // nothing below 1, so a side that was given is above 0.
    if (scaled && (options.picture.fitWidth > 0 || options.picture.fitHeight > 0))
        return refuse(reason,
                      "--scale kan ikke brukes sammen med --width eller --height: oppgi enten "
                      "en skala eller en størrelse.");
    if (!checkCodeOutputs(options, fileOutputs, reason))
        return std::nullopt;
    for (const FileOutput& pending : fileOutputs)
        if (!resolveFileOutput(pending, options, reason))
            return std::nullopt;
    // Catches "-o a.svg -f png", where the format comes too late, and "-f png --svg a.svg", where
    // no -o takes it.
    if (!forcedUsed)
        return refuse(reason,
                      forcedBy + " gjelder -o-utdata som kommer etter det, og ingen gjør det.");
    // For "--png plan.vlp" the plan was used up as the PNG's file name. This must come before the
    // plain refusal below, which would hide the likely cause.
    if (!projectGiven && !lastTakenBy.empty())
        return refuse(reason, "Ingen prosjektfil oppgitt: '" + lastTaken +
                                  "' ble tatt som filnavnet til " + lastTakenBy +
                                  ". Mangler filnavnet etter " + lastTakenBy +
                                  "? Se virlo-export --help.");
    if (!projectGiven)
        return refuse(reason, "Ingen prosjektfil oppgitt. Se virlo-export --help.");
    if (options.outputs.empty())
        return refuse(reason, "Ingen utdata valgt. Se virlo-export --help.");
    return options;
}

// The text repeats names, limits and defaults that the tables and readers hold, and nothing ties
// them together, so a changed option has to be changed here as well.
std::string exportUsage() {
    return "Bruk: virlo-export [valg] PROSJEKT.vlp\n"
           "\n"
           "Skriver eksportene av en Virlo-plan uten å åpne et vindu. Med - som PROSJEKT\n"
           "leses planen fra standard inn.\n"
           "\n"
           "  --text FIL   tekstsammendraget\n"
           "  --html FIL   HTML-dokumentet\n"
           "  --bmp FIL    hele brettet som BMP-bilde\n"
           "  --png FIL    brettet som PNG-bilde\n"
           "  --svg FIL    brettet som SVG-tegning\n"
           "  --pdf FIL    brettet som PDF-dokument\n"
           "  -o, --output FIL\n"
           "               en utdatafil i formatet filendelsen gir (.txt, .html, .htm,\n"
           "               .bmp, .png, .svg, .pdf); kan gis flere ganger\n"
           "  -f, --format FORMAT\n"
           "               formatet til -o-utdata etter det, uansett endelse: txt, html,\n"
           "               bmp, png, svg eller pdf\n"
           "  --encoding TEGNSETT\n"
           "               tegnsettet til teksten og HTML-dokumentet: windows-1252\n"
           "               (standard, linjer slutter med CR LF) eller utf-8 (linjer\n"
           "               slutter med LF)\n"
           "  --zoom Z     zoom 1.0, 1.5, 2.0, 2.5 eller 3.0 (standard 2.0)\n"
           "\n"
           "Planen og koden (-o skriver da dette, de andre utdataene som ellers):\n"
           "  --skeleton cpp|python|java\n"
           "               et kodeskjelett av planen med én funksjon per metode,\n"
           "               i UTF-8 med LF\n"
           "  --compare MAPPE\n"
           "               planen sammenlignet med koden i MAPPE, som tekst (.txt) eller\n"
           "               HTML (.html, .htm), i UTF-8 med LF uansett --encoding\n"
           "\n"
           "For PNG, SVG og PDF:\n"
           "  --crop cells|board\n"
           "               metodene med en marg rundt (standard) eller hele brettet\n"
           "  --background board|white|none\n"
           "               brettets farge (standard), hvit eller ingen (gjennomsiktig\n"
           "               i PNG og SVG, hvit i PDF)\n"
           "  --scale S    skalaen fra zoomen, fra 0,05 til 8 (standard 1)\n"
           "  --width B, --height H\n"
           "               bildet skaleres til B punkters bredde eller H punkters\n"
           "               høyde, med samme forhold mellom sidene; med begge det\n"
           "               største som holder seg innenfor begge; ikke sammen med --scale\n"
           "\n"
           "  -h, --help   denne teksten\n"
           "  -V, --version\n"
           "               programmets versjon\n"
           "  --           slutt på valgene: det som følger er prosjektfilen\n"
           "\n"
           "FIL - skriver teksten eller HTML-dokumentet til standard ut, flere etter hverandre.\n"
           "Ingen utdata kan være prosjektfilen, og to utdata kan ikke dele en fil.\n";
}

} // namespace virlo
