#include "board/celldescription.h"

#include <algorithm>

#include "board/cell.h"
#include "board/stylekeys.h"

namespace virlo {
namespace {

// The names the colour and the fill menus give their items, by the digit of each item's key.
constexpr const char* kColourNames[] = {"lysegrå", "mørkegrå", "blå", "grønn", "cyan",
                                        "rød",     "lilla",    "gul", "hvit"};
constexpr const char* kFillNames[] = {"fast",
                                      "horisontale striper",
                                      "vertikale striper",
                                      "diagonale striper venstre",
                                      "diagonale striper høyre",
                                      "rutenett",
                                      "kryss"};
// The one pattern no key sets: the board shows through.
constexpr int kNoFill = 1;
constexpr std::int32_t kLargestColour = 0xFFFFFF;

const char* styleKeyName(bool fill, std::int32_t value) {
    for (const StyleKey& key : styleKeys())
        if (key.ctrl == fill && key.value == value)
            return fill ? kFillNames[key.digit - 1] : kColourNames[key.digit - 1];
    return nullptr;
}

// "Bruker a, b." with each name once, in the order given; nothing when there is no name.
std::string namesSentence(const char* lead, std::span<const std::string_view> names) {
    std::vector<std::string_view> said;
    for (std::string_view name : names)
        if (!name.empty() && std::find(said.begin(), said.end(), name) == said.end())
            said.push_back(name);
    if (said.empty())
        return {};
    std::string sentence = lead;
    for (size_t k = 0; k < said.size(); ++k) {
        sentence += k == 0 ? " " : ", ";
        sentence += said[k];
    }
    return sentence + ".";
}

// The summary as a sentence of its own: a full stop is added unless it ends one already.
std::string summarySentence(std::string_view summary) {
    const size_t end = summary.find_last_not_of(" \t");
    if (end == std::string_view::npos)
        return {};
    std::string sentence(summary.substr(0, end + 1));
    if (std::string_view(".!?:").find(sentence.back()) == std::string_view::npos)
        sentence += '.';
    return sentence;
}

void addSentence(std::string& text, const std::string& sentence) {
    if (sentence.empty())
        return;
    if (!text.empty())
        text += ' ';
    text += sentence;
}

} // namespace

std::string colourDescription(std::int32_t colour) {
    if (const char* name = styleKeyName(false, colour))
        return name;
    if (colour < 0 || colour > kLargestColour)
        return "ukjent verdi " + std::to_string(colour);
    return "RGB " + std::to_string(colour & 0xFF) + ", " + std::to_string((colour >> 8) & 0xFF) +
           ", " + std::to_string((colour >> 16) & 0xFF);
}

std::string fillDescription(int pattern) {
    if (pattern == kNoFill)
        return "ingen";
    if (const char* name = styleKeyName(true, pattern))
        return name;
    return "ukjent verdi " + std::to_string(pattern);
}

std::string cellDescription(std::string_view record, std::span<const std::string_view> uses,
                            std::span<const std::string_view> usedBy) {
    // The colour and the pattern as the cell's drawing reads them.
    const CellFields fields = cellFieldsOf(record);
    std::string text = summarySentence(fields.description);
    addSentence(text, "Farge: " + colourDescription(fields.color) + ".");
    addSentence(text, "Fylltype: " + fillDescription(fields.pattern) + ".");
    addSentence(text, namesSentence("Bruker", uses));
    addSentence(text, namesSentence("Brukes av", usedBy));
    return text;
}

} // namespace virlo
