#include <QTest>

#include "core/cp1252.h"
#include "core/textfile.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

// Inputs the fuzz targets found, kept as fixtures in tests/data/fuzz/findings/.
class FuzzFindingTest : public QObject {
    Q_OBJECT
private slots:
    // C1 B5 spells "u" in an overlong form: it is malformed UTF-8, said as lost and written as
    // "?", never silently turned into another text.
    void anOverlongUtf8FormIsNotACharacter() {
        const std::optional<std::string> input =
            readFileBytes(test::testDataPath("fuzz/findings/cp1252-overlong.bin"));
        QVERIFY(input);
        QVERIFY(!fitsCp1252(*input));
        bool lossy = false;
        const std::string bytes = encodeCp1252(*input, &lossy);
        QVERIFY(lossy);
        QCOMPARE(bytes, std::string(input->size(), '?'));
        // The shortest forms still pass.
        QCOMPARE(encodeCp1252("u\xC3\xA5\xE2\x82\xAC"), "u\xE5\x80");
    }
};

VIRLO_TEST(FuzzFindingTest)
#include "findings_test.moc"
