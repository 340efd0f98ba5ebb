#include <QFontMetricsF>
#include <QTest>

#include <random>
#include <string>

#include "platform/qt/qttextmetrics.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Words, kerning pairs, ligatures and every kind of character a plan may hold, with a few
// that are laid out whole: other scripts, a tab and a C1 control.
const char* const kPieces[] = {"leser",   "alle",
                               "linjer",  "summen",
                               "stemmer", "AV",
                               "To",      "Wa",
                               "LT",      "Yes",
                               "T",       "P.A.",
                               "fi",      "ffl",
                               "Åse",     "ære",
                               "Ønske",   "Über",
                               "naïve",   "résumé",
                               "€10",     "‹tag›",
                               "“Y”",     "‘T’",
                               "a–b",     "x—y",
                               "…",       "Šš",
                               "Œœ",      "Ÿ",
                               "«A»",     "¿Y?",
                               "(x)",     "beregnOrdre12()",
                               "Δέλτα",   "Привет",
                               "שלום",    "مرحبا",
                               "中文",    "a\tb",
                               "\xc2\x85"};
const char* const kBreaks[] = {" ", " ", " ", ".", ",", ". ", ", ", "  "};

std::string randomText(std::mt19937& random) {
    std::string text = random() % 4 == 0 ? " " : "";
    for (int k = 1 + static_cast<int>(random() % 10); k > 0; --k) {
        text += kPieces[random() % std::size(kPieces)];
        if (k > 1 || random() % 3 == 0)
            text += kBreaks[random() % std::size(kBreaks)];
    }
    return text;
}

} // namespace

class QtTextMetricsTest : public QObject {
    Q_OBJECT
private slots:
    // Lines of several words are summed from their words; the widths must be those of shaping
    // each text whole, to the last bit, in every font (one that does not exist falls back).
    void widthsAreThoseOfTheWholeText_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        for (const char* family :
             {"Arial", "Times New Roman", "Courier New", "DejaVu Sans", "Ingen slik skrift"})
            for (bool bold : {false, true})
                QTest::newRow((std::string(family) + (bold ? ", fet" : "")).c_str())
                    << QString(family) << bold;
    }
    void widthsAreThoseOfTheWholeText() {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        const Font font{family.toStdString(), bold, 8.25f};
        const QFontMetricsF whole(referenceFont(font));
        QtTextMetrics metrics;
        std::mt19937 random(static_cast<unsigned>(qHash(family)) + bold);
        for (int k = 0; k < 3000; ++k) {
            const std::string text = randomText(random);
            const double expected = whole.horizontalAdvance(QString::fromStdString(text)) *
                                    millimetresPerReferencePixel(font.size);
            const double measured = metrics.textWidthMm(font, text);
            QVERIFY2(measured == expected, ("«" + text + "»: " + std::to_string(measured) +
                                            " mm against " + std::to_string(expected))
                                               .c_str());
        }
    }
};

VIRLO_TEST(QtTextMetricsTest)
#include "qttextmetrics_test.moc"
