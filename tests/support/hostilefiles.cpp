/*
 * Builds the texts of damaged, extreme and very large project files, together with what the reader
 * should make of them. hostileFiles lists the cases; its well-formed plans get ordinary values
 * from cell and are joined into one text by planBytes. A case holds a function rather than its
 * bytes, so a 50 MB line takes memory when that function is called, not while the list is built.
 * The functions keep their own copies of what they need and still work after hostileFiles has
 * returned.
 */
#include "support/hostilefiles.h"

#include <random>

#include "core/numbers.h"

namespace virlo::test {
namespace {

// The nine cell colours, so the big plans look like plans.
constexpr std::int32_t kCellColours[] = {8421504,  12632256, 255,      65280,   65535,
                                         16711680, 16711935, 16776960, 16777215};

// The parameter order differs from that of the braces below, where name and summary stand between
// position and colour. All are strings, so a swap would still compile.
ItemFields cell(const std::string& name, const std::string& x = " 10", const std::string& y = " 10",
                const std::string& colour = " 16777215", const std::string& fill = " 0",
                const std::string& summary = "") {
    return {x, y, name, summary, colour, fill};
}

// One method and one link whose numbers are all the given text.
std::string numbersEverywhere(const std::string& number) {
    PlanHeader h{number, number, number, number, "Arial"};
    return planBytes(h, {cell("A", number, number, number, number), cell("B")}, {{"A", "B"}});
}

HostileFile header(const std::string& name, PlanHeader h, bool message) {
    // h is copied into the function, so the caller may change its own header afterwards. The 2
    // expects both methods to load even where a message about the settings is due.
    return {name, [h] { return planBytes(h, {cell("A"), cell("B")}, {{"A", "B"}}); }, message, 2};
}

HostileFile fields(const std::string& name, ItemFields f) {
    // The link takes its source from f itself, so it still names an existing method when the name
    // is a megabyte long.
    return {name, [f] { return planBytes({}, {f, cell("B")}, {{f.methodName, "B"}}); }, false, 2};
}

} // namespace

std::string planBytes(const PlanHeader& header, const std::vector<ItemFields>& methods,
                      const std::vector<std::pair<std::string, std::string>>& links,
                      const std::string& longDescription) {
    std::string out = "<?xml version=\"1.0\"?>\r\n<projectName>Fiendtlig</projectName>\r\n"
                      "<projectDescription></projectDescription>\r\n";
    out += "<minimumCellWidth>" + header.minimumCellWidth + "</minimumCellWidth>\r\n";
    out += "<maximumCellWidth>" + header.maximumCellWidth + "</maximumCellWidth>\r\n";
    out += "<nameFontSize>" + header.nameFontSize + "</nameFontSize>\r\n";
    out += "<infoFontSize>" + header.infoFontSize + "</infoFontSize>\r\n";
    out += "<fontName>" + header.fontName + "</fontName>\r\n";
    for (const ItemFields& f : methods)
        out += "<userMethod>\r\n\t" + makeItemRecord(f) + "\r\n\t<longDescription>" +
               longDescription + "</longDescription>\r\n</userMethod>\r\n";
    out += "\r\n\r\n";
    for (const auto& [source, target] : links)
        out += "<userLink>\r\n\t" + makeLinkRecord(source, target) + "\r\n</userLink>\r\n";
    return out;
}

std::string gridPlanBytes(int methods, int links) {
    std::vector<ItemFields> cells;
    cells.reserve(static_cast<size_t>(methods));
    // Rows hold 300 cells, 60 apart across and 40 apart down. Cell 301 is the second of the second
    // row: x is 10 + 60 × 1 = 70, y is 10 + 40 × 1 = 50, and its colour index is 301 % 9 = 4.
    for (int i = 0; i < methods; ++i)
        cells.push_back(cell("m" + std::to_string(i), numberText(10 + 60 * (i % 300)),
                             numberText(10 + 40 * (i / 300)), numberText(kCellColours[i % 9]),
                             numberText(i % 8), "metode nummer " + std::to_string(i)));
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(static_cast<size_t>(links));
    // The remainder needs methods above zero as soon as links is. With 500 of both, link 499 runs
    // from m499 back to m0; links beyond the number of methods repeat earlier pairs.
    for (int j = 0; j < links; ++j)
        pairs.emplace_back("m" + std::to_string(j % methods),
                           "m" + std::to_string((j + 1) % methods));
    return planBytes({}, cells, pairs, "Fremgangsmåte\r\nlinje to");
}

std::vector<HostileFile> hostileFiles() {
    constexpr size_t kHugeLine = 50u << 20;
    constexpr size_t kMegabyte = 1u << 20;
    std::vector<HostileFile> files = {
        {"random bytes",
         [] {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 random(13);
             std::string bytes(1u << 20, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random());
             return bytes;
         },
         true, -1},
        {"NUL bytes", [] { return std::string(1u << 20, '\0'); }, true, 0},
        {"a 50 MB line without tags", [=] { return std::string(kHugeLine, 'x'); }, true, 0},
        {"a 50 MB line of only <", [=] { return std::string(kHugeLine, '<'); }, true, 0},
        {"10000 nested methods",
         [] {
             std::string s;
             for (int i = 0; i < 10000; ++i)
                 s += "<userMethod><methodName>n</methodName><longDescription>";
             for (int i = 0; i < 10000; ++i)
                 s += "</longDescription></userMethod>";
             return s;
         },
         true, -1},
        {"10000 unclosed tags",
         [] {
             std::string s;
             for (int i = 0; i < 10000; ++i)
                 s += "<userMethod><userLink><methodName><longDescription><projectName>";
             return s;
         },
         true, 0},
    };
    // The expected message follows numberValue: a text whose value is below 1, such as -1E+308,
    // should give it, and 1E+308 should not. The function may keep the bare pointer because it
    // points to a string literal.
    for (const char* number : {" 1E+308", "-1E+308", " 1E-400", "nan", "inf", "-inf"})
        files.push_back({std::string("every number ") + number,
                         [number] { return numbersEverywhere(number); }, numberValue(number) < 1,
                         2});
    files.push_back(fields("colour 2^24 + 5", cell("A", " 10", " 10", " 16777221")));
    files.push_back(fields("colour -1", cell("A", " 10", " 10", "-1")));
    files.push_back(fields("colour -2147483648", cell("A", " 10", " 10", "-2147483648")));
    files.push_back(fields("colour 1E+30", cell("A", " 10", " 10", " 1E+30")));
    files.push_back(fields("fill style 99", cell("A", " 10", " 10", " 255", " 99")));
    files.push_back(fields("fill style -5", cell("A", " 10", " 10", " 255", "-5")));
    for (const char* size : {" 0", "-3"}) {
        PlanHeader h;
        h.nameFontSize = size;
        files.push_back(header(std::string("name font size") + size, h, true));
        // Puts the name font size back to its default, so that the second file has a single bad
        // setting.
        h = {};
        h.infoFontSize = size;
        files.push_back(header(std::string("info font size") + size, h, true));
    }
    PlanHeader big;
    big.nameFontSize = " 32767";
    big.infoFontSize = " 32767";
    files.push_back(header("font sizes 32767", big, false));
    for (const char* width : {" 0", "-40", " 1E+30"}) {
        PlanHeader h;
        h.minimumCellWidth = width;
        h.maximumCellWidth = width;
        files.push_back(header(std::string("cell widths") + width, h, numberValue(width) < 1));
    }
    PlanHeader crossed;
    crossed.minimumCellWidth = " 1E+30";
    files.push_back(header("minimum width above the maximum", crossed, false));
    files.push_back(
        fields("a megabyte name with spaces",
               cell(std::string(kMegabyte / 2, 'a').append(" ").append(kMegabyte / 2, 'b'))));
    files.push_back(fields("a megabyte name without spaces", cell(std::string(kMegabyte, 'n'))));
    std::string words;
    // Seven bytes are added at a time, so the text ends at 1048579 bytes, the first multiple of
    // seven not below a megabyte.
    while (words.size() < kMegabyte)
        words += "ord og ";
    files.push_back(
        fields("a megabyte summary with spaces", cell("A", " 10", " 10", " 255", " 0", words)));
    files.push_back(fields("a megabyte summary without spaces",
                           cell("A", " 10", " 10", " 255", " 0", std::string(kMegabyte, 's'))));
    files.push_back({"100000 methods, 100000 links", [] { return gridPlanBytes(100000, 100000); },
                     false, 100000});
    // Cut at every tenth of its length; the whole file last, as a check of the cutting.
    for (int tenth = 1; tenth <= 10; ++tenth)
        files.push_back({"a plan cut at " + std::to_string(tenth) + "/10",
                         [tenth] {
                             std::string s = gridPlanBytes(500, 500);
                             // Multiplying before dividing matters: tenth / 10 alone would be 0
                             // for the first nine cuts. Those may end inside a tag or a record, so
                             // they accept any number of methods, while the tenth must give all
                             // 500.
                             s.resize(s.size() * static_cast<size_t>(tenth) / 10);
                             return s;
                         },
                         false, tenth == 10 ? 500 : -1});
    return files;
}

} // namespace virlo::test
