/*
 * Writes a CodeComparison as an HTML page or as plain text, both in Norwegian. The two forms share
 * the heading, the summary sentences and the five titled lists, so their wording and order agree;
 * the page adds the project name, the colours and the escaping. Shared pieces are therefore built
 * as plain text and escaped only when the page takes them in. When everything matches, both forms
 * end with one closing sentence in place of the lists.
 */
#include <array>

#include "app/app.h"
#include "code/codecomparison.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "export/htmlpages.h"

namespace virlo {
namespace {

struct ReportList {
    const char* title;
    // A reference into the comparison, not a copy, so the comparison must outlive the list.
    const std::vector<ComparisonEntry>& entries;
};

// The order here is the order in both reports. The result refers to the vectors of c and must not
// be kept longer than c.
std::array<ReportList, 5> reportLists(const CodeComparison& c) {
    return {{{"Planlagt, men ikke definert", c.missingDefinitions},
             {"Definert, men ikke planlagt", c.unplannedDefinitions},
             {"Planlagt bruk som koden ikke gjør", c.unmadeUses},
             {"Kall som planen ikke viser", c.unplannedCalls},
             {"Ulike parametre", c.differingParameters}}};
}

// Only exactly 1 takes the singular: "1 fil", but "0 filer" and "2 filer".
std::string counted(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A list of clauses as a sentence: "a, b og c".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t k = 0; k < parts.size(); ++k) {
        // The last part is joined with " og ", the earlier ones with a comma; two parts give "a og
        // b", and one part stands alone.
        if (k > 0)
            out += k + 1 == parts.size() ? " og " : ", ";
        out += parts[k];
    }
    return out;
}

// What was held against what, and what the reading left out, a sentence each.
std::vector<std::string> summarySentences(const CodeComparison& c, const CodeTree& tree) {
    const CodeReadCounts& n = tree.counts;
    std::vector<std::string> out;
    out.push_back(
        counted(c.plannedMethods, "metode", "metoder") + " i planen, " +
        counted(static_cast<std::int64_t>(tree.definitions.size()), "definisjon", "definisjoner") +
        " i " + counted(n.filesRead, "fil", "filer") + " i koden.");
    if (n.filesWithErrors > 0)
        out.push_back(counted(n.filesWithErrors, "fil har", "filer har") +
                      " syntaksfeil og er lest så langt det gikk.");
    // Only kinds that occurred are named. Two binary files and one unreadable give "Hoppet over 2
    // binærfiler og 1 fil som ikke kunne leses."; with nothing skipped there is no sentence.
    std::vector<std::string> skipped;
    if (n.binarySkipped > 0)
        skipped.push_back(counted(n.binarySkipped, "binærfil", "binærfiler"));
    if (n.unreadableSkipped > 0)
        skipped.push_back(counted(n.unreadableSkipped, "fil", "filer") + " som ikke kunne leses");
    if (n.outsideLinksSkipped > 0)
        skipped.push_back(counted(n.outsideLinksSkipped, "lenke", "lenker") + " ut av mappen");
    if (!skipped.empty())
        out.push_back("Hoppet over " + joined(skipped) + ".");
    // Calls that were not tied to one definition. They are told here because they do not keep
    // allMatch from being true.
    std::vector<std::string> uncounted;
    if (c.unresolvedCalls > 0)
        uncounted.push_back(counted(c.unresolvedCalls, "kall", "kall") +
                            " av navn koden ikke definerer");
    if (c.ambiguousCalls > 0)
        uncounted.push_back(counted(c.ambiguousCalls, "kall", "kall") +
                            " av navn flere definisjoner deler");
    if (!uncounted.empty())
        out.push_back("Ikke tatt med: " + joined(uncounted) + ".");
    return out;
}

constexpr const char* kHeading = "Planen sammenlignet med koden";
constexpr const char* kAllMatch = "Planen og koden stemmer overens.";

// Meant for entries with a file; both callers test that first, as an entry only the plan has would
// give ", linje 0".
std::string placeText(const ComparisonEntry& e) {
    return e.file + ", linje " + std::to_string(e.line);
}

// Does not check the index; appendHtmlEntry does so before calling.
std::int32_t cellColorOf(const App& app, int cell) {
    return roundToInt32(numberValue(getTagValue(app.store.itemList.line(cell), "cellColor")));
}

// A font name inside a quoted CSS string inside a quoted attribute.
std::string cssFontName(std::string_view name) {
    // The characters that could end or escape the CSS string, or end the declaration, are dropped:
    // "A'b;c" becomes "Abc". htmlAttribute then takes care of the outer layer, the quoted
    // attribute.
    std::string out;
    for (char c : name)
        if (c != '\'' && c != '\\' && c != ';')
            out += c;
    return htmlAttribute(out);
}

// An entry without a cell (-1), or with one past the store's items, gets a plain bold name. Detail
// and place are added only when they are set, so no dash is left hanging.
void appendHtmlEntry(std::string& out, const App& app, const ComparisonEntry& e) {
    // A planned method's name stands in its cell's colour, as on the board.
    if (e.cell >= 0 && e.cell < app.store.itemList.count())
        out += "<span style=\"background-color:" + colourCode(cellColorOf(app, e.cell)) + "\"><b>" +
               htmlText(e.name) + "</b></span>";
    else
        out += "<b>" + htmlText(e.name) + "</b>";
    if (!e.detail.empty())
        out += " – " + htmlText(e.detail);
    if (!e.file.empty())
        out += " – <i>" + htmlText(placeText(e)) + "</i>";
    out += "<br/>\n";
}

} // namespace

// Takes font and background from the canvas and the text colour from the toolkit. The store in app
// should be the one compared, since the entries' cell numbers are looked up in it.
std::string comparisonHtml(const App& app, const CodeComparison& comparison, const CodeTree& tree) {
    // The page says its own character set, for a browser that opens it from a file.
    std::string out = "<html><head><meta charset=\"utf-8\"/><title>" + std::string(kHeading) +
                      "</title></head><body style=\"font-family:'" +
                      cssFontName(app.canvas.fontName()) +
                      "'; color:" + colourCode(app.toolkit.windowTextColor()) +
                      "; background-color:" + colourCode(app.canvas.backgroundColor()) +
                      "\">\n<h1>" + kHeading + "</h1>\n<p>";
    if (!app.store.projectName.empty())
        out += "Prosjekt: " + htmlText(app.store.projectName) + "<br/>\n";
    out += "Koden i mappen " + htmlText(tree.folder) + "</p>\n<p>";
    for (const std::string& sentence : summarySentences(comparison, tree))
        out += htmlText(sentence) + "<br/>\n";
    out += "</p>\n";
    if (comparison.allMatch()) {
        // Closes the page itself, because this return passes by the closing tags at the end.
        out += std::string("<p><b>") + kAllMatch + "</b></p>\n</body></html>\n";
        return out;
    }
    for (const ReportList& list : reportLists(comparison)) {
        // Empty lists keep their heading with (0) and say "Ingen", so a reader sees that the point
        // was checked.
        out += "<h2>" + std::string(list.title) + " (" + std::to_string(list.entries.size()) +
               ")</h2>\n<p>";
        if (list.entries.empty())
            out += "Ingen\n";
        for (const ComparisonEntry& e : list.entries)
            appendHtmlEntry(out, app, e);
        out += "</p>\n";
    }
    out += "</body></html>\n";
    return out;
}

// Names, details and folder go in as they are, with no escaping; entries are indented by two
// spaces under their list's title.
std::string comparisonText(const CodeComparison& comparison, const CodeTree& tree) {
    std::string out = std::string(kHeading) + "\nKoden i mappen " + tree.folder + "\n";
    for (const std::string& sentence : summarySentences(comparison, tree))
        out += sentence + "\n";
    // Returns before the lists, like the page, so a full match never shows five empty headings.
    if (comparison.allMatch())
        return out + "\n" + kAllMatch + "\n";
    for (const ReportList& list : reportLists(comparison)) {
        out += "\n" + std::string(list.title) + " (" + std::to_string(list.entries.size()) + ")\n";
        if (list.entries.empty())
            out += "  Ingen\n";
        for (const ComparisonEntry& e : list.entries) {
            out += "  " + e.name;
            if (!e.detail.empty())
                out += " – " + e.detail;
            if (!e.file.empty())
                out += " – " + placeText(e);
            out += "\n";
        }
    }
    return out;
}

} // namespace virlo
