#include <QTest>

#include "core/textlist.h"
#include "support/testmain.h"

using namespace virlo;

class TextListTest : public QObject {
    Q_OBJECT
private slots:
    // Replacements and appends are told line by line; a removal, a clear or a long run of
    // changes is not, and a version from the future is never taken for a known one.
    void changedSinceTellsReplacedAndAppendedLines() {
        TextList list;
        list.append("a");
        list.append("b");
        const auto start = list.version();
        std::vector<int> changed{99};
        QVERIFY(list.changedSince(start, changed));
        QVERIFY(changed.empty());

        list.replace(1, "B");
        list.append("c");
        list.replace(0, "A");
        list.replace(5, "out of range changes nothing");
        QVERIFY(list.changedSince(start, changed));
        QCOMPARE(changed, (std::vector<int>{1, 2, 0}));
        QVERIFY(!list.changedSince(list.version() + 1, changed));

        const auto beforeRemove = list.version();
        list.remove(0);
        QVERIFY(!list.changedSince(start, changed));
        QVERIFY(!list.changedSince(beforeRemove, changed));
        const auto afterRemove = list.version();
        list.replace(0, "x");
        QVERIFY(list.changedSince(afterRemove, changed));
        QCOMPARE(changed, (std::vector<int>{0}));
        list.clear();
        QVERIFY(!list.changedSince(afterRemove, changed));

        list.append("y");
        const auto beforeMany = list.version();
        for (int k = 0; k < 1000; ++k)
            list.replace(0, std::to_string(k));
        QVERIFY(!list.changedSince(beforeMany, changed));
        const auto recent = list.version() - 3;
        QVERIFY(list.changedSince(recent, changed));
        QCOMPARE(changed, (std::vector<int>{0, 0, 0}));
    }
};

VIRLO_TEST(TextListTest)
#include "textlist_test.moc"
