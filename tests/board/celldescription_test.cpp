/*
 * Checks the Norwegian text that cellDescription builds from a cell's record and the names of the
 * methods it uses and is used by. Each data row travels as QStrings, is turned into a tagged
 * record and lists of string views, and the returned text is compared whole, so wording, order and
 * punctuation all count. A second test calls the colour and fill naming functions directly to show
 * that no two known keys share a name.
 */
#include <QTest>
#include <string>
#include <vector>

#include "board/celldescription.h"
#include "core/records.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Returns owning strings. The caller has to keep the vector alive for as long as views into it are
// in use.
std::vector<std::string> names(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& name : list)
        out.push_back(name.toStdString());
    return out;
}

// Only the last three fields vary between rows. Position and name are fixed, and neither shows up
// in the expected texts unless a row passes the name as a link.
std::string record(const std::string& summary, const std::string& colour, const std::string& fill) {
    return makeItemRecord({" 10", " 20", "lesBilag", summary, colour, fill});
}

} // namespace

class CellDescriptionTest : public QObject {
    Q_OBJECT
private slots:
    void describesSummaryLookAndLinks_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QStringList>("uses");
        QTest::addColumn<QStringList>("usedBy");
        QTest::addColumn<QString>("said");

        // 16711680 is 255 * 65536, with blue in the high byte and red in the low one, hence "blå".
        QTest::newRow("every part")
            << "Leser bilaget"
            << " 16711680"
            << " 6" << QStringList{"lesBilag", "saldo"} << QStringList{"main"}
            << "Leser bilaget. Farge: blå. Fylltype: rutenett. Bruker "
               "lesBilag, saldo. Brukes av main.";
        // The question mark already ends the sentence, so no full stop follows it. An empty list
        // drops its whole sentence.
        QTest::newRow("summary ending a sentence, no links")
            << "Hva er saldo?"
            << " 16777215"
            << " 0" << QStringList{} << QStringList{}
            << "Hva er saldo? Farge: hvit. Fylltype: fast.";
        QTest::newRow("no summary, spaces only")
            << "   "
            << " 12632256"
            << " 2" << QStringList{} << QStringList{"a"}
            << "Farge: lysegrå. Fylltype: horisontale striper. Brukes av a.";
        QTest::newRow("names given twice or empty are said once")
            << ""
            << " 65535"
            << " 7" << QStringList{"b", "", "c", "b"} << QStringList{}
            << "Farge: gul. Fylltype: kryss. Bruker b, c.";
        // 3351052 = 51 * 65536 + 34 * 256 + 12, which is read out from the low byte up as 12, 34,
        // 51.
        QTest::newRow("colour off the keys, no fill")
            << ""
            << " 3351052"
            << " 1" << QStringList{} << QStringList{} << "Farge: RGB 12, 34, 51. Fylltype: ingen.";
        // .4 rounds to colour 0 and 4.6 to fill 5, so truncating to 4 would give another fill
        // name.
        QTest::newRow("black, read from a fraction as drawing rounds it")
            << ""
            << " .4"
            << " 4.6" << QStringList{} << QStringList{}
            << "Farge: RGB 0, 0, 0. Fylltype: diagonale striper høyre.";
        // Unknown values are repeated in the text instead of being clamped to the nearest key.
        QTest::newRow("values no key or palette has")
            << ""
            << " -5"
            << " 12" << QStringList{} << QStringList{}
            << "Farge: ukjent verdi -5. Fylltype: ukjent verdi 12.";
        QTest::newRow("fields that are no number read as 0")
            << ""
            << "rød"
            << "x" << QStringList{} << QStringList{} << "Farge: RGB 0, 0, 0. Fylltype: fast.";
    }
    void describesSummaryLookAndLinks() {
        QFETCH(QString, summary);
        QFETCH(QString, colour);
        QFETCH(QString, fill);
        QFETCH(QStringList, uses);
        QFETCH(QStringList, usedBy);
        QFETCH(QString, said);
        // These vectors own the characters that the views below point into, so they must outlive
        // the call to cellDescription.
        const std::vector<std::string> usesNames = names(uses), usedByNames = names(usedBy);
        const std::vector<std::string_view> usesViews(usesNames.begin(), usesNames.end());
        const std::vector<std::string_view> usedByViews(usedByNames.begin(), usedByNames.end());
        const std::string text =
            cellDescription(record(summary.toStdString(), colour.toStdString(), fill.toStdString()),
                            usesViews, usedByViews);
        QCOMPARE(QString::fromStdString(text), said);
    }

    // Every colour and fill key has a name of its own, so no two read alike.
    void everyKeyIsNamedApart() {
        const std::vector<std::int32_t> colours = {12632256, 8421504,  16711680, 65280,   16776960,
                                                   255,      16711935, 65535,    16777215};
        QStringList names;
        for (std::int32_t c : colours)
            names << QString::fromStdString(colourDescription(c));
        for (int pattern = 0; pattern <= 7; ++pattern)
            names << QString::fromStdString(fillDescription(pattern));
        // removeDuplicates returns how many entries it took out, so 0 means that all 17 names,
        // nine colours and eight fills, differ.
        QCOMPARE(names.removeDuplicates(), 0);
        // These two prefixes mark the fallback texts for a colour without a name and for an
        // unknown value. A listed key must get neither.
        for (const QString& name : names)
            QVERIFY2(!name.startsWith("RGB") && !name.startsWith("ukjent"), qPrintable(name));
    }
};

VIRLO_TEST(CellDescriptionTest)
#include "celldescription_test.moc"
