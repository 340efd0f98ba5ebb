/*
 * Builds a synthetic plan in the app's store from index arithmetic and one random engine. The
 * first pass adds the methods; the second links them, rebuilding each name from its index rather
 * than keeping a list. All draws share one Dice, so adding or removing one shifts the values of
 * those after it.
 */
#include "plangen.h"

#include <array>
#include <cstdint>
#include <random>

#include "app/app.h"
#include "core/numbers.h"
#include "core/records.h"

namespace virlo {
namespace {

constexpr std::array<const char*, 12> kVerbs = {"beregn",   "les",   "skriv", "sorter",
                                                "finn",     "lagre", "vis",   "kontroller",
                                                "oppdater", "slett", "hent",  "send"};
constexpr std::array<const char*, 12> kNouns = {"Ordre",   "Kunde",   "Faktura", "Linje",
                                                "Rapport", "Lager",   "Konto",   "Periode",
                                                "Bruker",  "Melding", "Adresse", "Betaling"};
constexpr std::array<const char*, 16> kWords = {
    "leser",  "alle",     "linjer", "fra",    "filen", "og",  "sjekker", "at",
    "summen", "stemmer,", "ellers", "meldes", "feil.", "Tar", "hensyn",  "til"};
// generatePlan indexes this table with a literal 9, so a change of length has to be made there
// too.
constexpr std::array<std::int32_t, 9> kColors = {16777215, 255,      65280,    16711680, 65535,
                                                 16711935, 16776960, 12632256, 8421504};

// Deterministic across standard libraries: only the engine's raw output is used.
struct Dice {
    std::mt19937 engine{20240611};
    // Gives 0 to n - 1; n must be positive, since zero would divide by zero.
    int below(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }
};

// The verb changes with each i and the noun every 12, so 13 gives "lesKunde13()". The pairs repeat
// after 144, and the number keeps names unique, which the links rely on.
std::string methodName(int i) {
    return std::string(kVerbs[static_cast<size_t>(i) % kVerbs.size()]) +
           kNouns[static_cast<size_t>(i / 12) % kNouns.size()] + std::to_string(i) + "()";
}

std::string sentence(Dice& dice, int words) {
    std::string text;
    for (int k = 0; k < words; ++k) {
        if (k > 0)
            text += ' ';
        text += kWords[static_cast<size_t>(dice.below(static_cast<int>(kWords.size())))];
    }
    return text;
}

} // namespace

void generatePlan(App& app, int methods) {
    Dice dice;
    Store& store = app.store;
    // About twice as many columns as rows on big plans: 5000 methods give 100 columns and 50 rows.
    // Up to 50 methods the minimum of 10 applies.
    const int columns = std::max(10, static_cast<int>(std::sqrt(methods * 2.0)));
    for (int i = 0; i < methods; ++i) {
        const int x = 20 + (i % columns) * 130 + dice.below(20);
        const int y = 20 + (i / columns) * 80 + dice.below(10);
        const std::string summary = sentence(dice, 6 + dice.below(10));
        const std::string procedure = "1. " + sentence(dice, 8) + "\r\n2. " + sentence(dice, 10) +
                                      "\r\n3. " + sentence(dice, 6);
        // The pattern advances once per full round of the nine colours, so 72 consecutive methods
        // cover all 72 combinations.
        store.addMethod(makeItemRecord({numberText(x), numberText(y), methodName(i), summary,
                                        numberText(kColors[static_cast<size_t>(i) % 9]),
                                        numberText((i / 9) % 8)}),
                        procedure);
    }
    // A near link to the next method and a far one to any method of the plan.
    for (int i = 0; i < methods; ++i) {
        // The modulo links the last method back to the first; a single method links to itself.
        store.addLoadedLink(makeLinkRecord(methodName(i), methodName((i + 1) % methods)));
        store.addLoadedLink(makeLinkRecord(methodName(i), methodName(dice.below(methods))));
    }
}

} // namespace virlo
