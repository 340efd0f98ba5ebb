#include <QTest>

#include "core/textfile.h"
#include "robustfixture.h"
#include "support/hostilefiles.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr const char* kParsingMessage =
    "Det oppstod problemer under parsing. Dokumentet vil antakelig ikke vises riktig.";

} // namespace

// Every hostile file opens, says the parsing message exactly where its settings cannot be
// read, and leaves a program whose board, save and exports work. Time and memory of each are
// rows of the hostile-file benchmark.
class HostileFileTest : public QObject {
    Q_OBJECT
private slots:
    void opensAndLeavesAWorkingProgram_data() {
        QTest::addColumn<int>("index");
        const std::vector<test::HostileFile> files = test::hostileFiles();
        for (size_t k = 0; k < files.size(); ++k)
            QTest::newRow(files[k].name.c_str()) << static_cast<int>(k);
    }

    void opensAndLeavesAWorkingProgram() {
        QFETCH(int, index);
        const test::HostileFile file = test::hostileFiles()[static_cast<size_t>(index)];
        test::RobustApp r;
        const std::string path = r.folder() + "fiendtlig.vlp";
        QVERIFY(writeFileSafely(path, file.bytes()));

        QVERIFY(readProjectFile(*r.app, path));
        int parsingMessages = 0;
        for (const test::ShownMessage& m : r.toolkit.messages)
            parsingMessages += m.text == kParsingMessage;
        QCOMPARE(parsingMessages, file.parsingMessage ? 1 : 0);
        if (file.methods >= 0)
            QCOMPARE(r.app->store.itemList.count(), file.methods);
        VERIFY_INVARIANTS(*r.app, true);
        const State& s = r.app->state;
        QVERIFY(s.minimumCellWidth >= 1 && s.maximumCellWidth >= 1);
        QVERIFY(s.nameFontSize >= 1 && s.infoFontSize >= 1);
        test::checkStillWorks(r);
    }
};

VIRLO_TEST(HostileFileTest)
#include "hostile_test.moc"
