/*
 * Reads the importer's arguments in one pass, left to right, into an ImportOptions, and holds the
 * help text. Each argument is a request for help or version, an option with its value, or the
 * folder. The first one that doesn't fit ends the parse with a Norwegian reason. What must be
 * present is checked only after the pass, so -o may stand before or after the folder.
 */
#include "cli/importoptions.h"

#include "cli/choices.h"
#include "cli/commandline.h"

namespace virlo {
namespace {

constexpr Choice<CodeLanguage> kLanguages[] = {{"c", CodeLanguage::C},
                                               {"cpp", CodeLanguage::Cpp},
                                               {"python", CodeLanguage::Python},
                                               {"java", CodeLanguage::Java}};

// "c,cpp": every name one of the four, none left empty.
bool readLanguages(const std::string& list, std::vector<CodeLanguage>& languages,
                   std::string* reason) {
    // A missing value arrives here as an empty string too, so both get this reason.
    if (list.empty())
        return fail(reason, "--lang mangler språk: bruk " + namesOf(kLanguages) +
                                ", flere skilt med komma.");
    // A repeated --lang replaces the earlier list instead of adding to it.
    languages.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // Without a further comma the count is npos - start, which substr cuts to what is left.
        // "c,cpp" gives "c" from 0, then "cpp" from 2.
        const std::string name = list.substr(start, comma - start);
        CodeLanguage language{};
        if (!readChoice(name, kLanguages, "språk", language, reason))
            return false;
        languages.push_back(language);
        if (comma == std::string::npos)
            return true;
        // After a closing comma, as in "c,", start equals the length; substr accepts that and
        // yields an empty name for readChoice.
        start = comma + 1;
    }
}

} // namespace

std::optional<ImportOptions> parseImportOptions(const std::vector<std::string>& args,
                                                std::string* reason) {
    ImportOptions options;
    bool folderGiven = false;
    CommandLine line(args);
    while (line.next()) {
        // Returns at once, so later arguments go unread and a missing folder or plan is no error.
        if (asksForHelpOrVersion(line, options))
            return options;
        if (line.isOption()) {
            const std::string& arg = line.name();
            const bool isOutput = arg == "-o" || arg == "--output";
            // Unknown options are refused before takeValue, so no argument is consumed on their
            // behalf.
            if (!isOutput && arg != "--lang")
                return refuse(reason,
                              "Ukjent valg '" + line.written() + "'. Se virlo-import --help.");
            const std::optional<std::string> value = line.takeValue();
            if (isOutput && (!value || value->empty()))
                return refuse(reason, arg + " mangler et filnavn for planen.");
            if (isOutput && *value == "-")
                return refuse(reason, "Planen kan ikke skrives til standard ut; oppgi et filnavn.");
            // With several -o the last one counts, whereas a second folder is refused.
            if (isOutput)
                options.output = *value;
            else if (!readLanguages(value.value_or(""), options.languages, reason))
                return std::nullopt;
            continue;
        }
        if (folderGiven)
            return refuse(reason, "Bare én mappe kan oppgis.");
        if (line.name().empty())
            return refuse(reason, "Mappen med kode har et tomt navn.");
        options.folder = line.name();
        folderGiven = true;
    }
    if (!folderGiven)
        return refuse(reason, "Ingen mappe med kode oppgitt. Se virlo-import --help.");
    // An empty output can only mean that -o was not given, as an empty value was refused in the
    // loop.
    if (options.output.empty())
        return refuse(reason, "Ingen plan å skrive: oppgi den med -o PLAN.vlp.");
    return options;
}

std::string importUsage() {
    return "Bruk: virlo-import [valg] MAPPE -o PLAN.vlp\n"
           "\n"
           "Lager en Virlo-plan av koden i MAPPE uten å åpne et vindu: én metode per\n"
           "funksjon, én kobling per kall mellom dem, og brettet ordnet etter koblingene.\n"
           "Hva som ble lest og hva som ble hoppet over, skrives på standard feil.\n"
           "\n"
           "  -o, --output FIL\n"
           "               planen som skrives; en fil som finnes, erstattes bare når\n"
           "               den nye er skrevet helt, og den gamle blir liggende som FIL~\n"
           "  --lang SPRÅK[,SPRÅK...]\n"
           "               bare disse språkene: c, cpp, python og java (standard alle)\n"
           "  -h, --help   denne teksten\n"
           "  -V, --version\n"
           "               programmets versjon\n"
           "  --           slutt på valgene: det som følger er mappen\n";
}

} // namespace virlo
