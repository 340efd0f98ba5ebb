#include <QTest>

#include "core/textlist.h"
#include "support/testmain.h"

using namespace virlo;

namespace {
using Changes = std::vector<TextList::Change>;

// The changes as "set i" / "inserted i" / "removed i", for comparing.
std::vector<std::string> told(const Changes& changes) {
    std::vector<std::string> out;
    for (const TextList::Change& c : changes) {
        const char* kind = c.kind == TextList::Change::Kind::Removed    ? "removed "
                           : c.kind == TextList::Change::Kind::Inserted ? "inserted "
                                                                        : "set ";
        out.push_back(kind + std::to_string(c.index));
    }
    return out;
}
} // namespace

class TextListTest : public QObject {
    Q_OBJECT
private slots:
    // Replacements, appends and single removals are told line by line; a clear, a removal of
    // many lines at once or a long run of changes is not, and a version from the future is
    // never taken for a known one.
    void changesAreToldLineByLine() {
        TextList list;
        list.append("a");
        list.append("b");
        const auto start = list.version();
        Changes changes{{9, TextList::Change::Kind::Removed}};
        QVERIFY(list.changesSince(start, changes));
        QVERIFY(changes.empty());

        list.replace(1, "B");
        list.append("c");
        list.replace(0, "A");
        list.replace(5, "out of range changes nothing");
        list.remove(1);
        list.remove(7); // out of range: nothing
        list.insert(1, "x");
        list.insert(9, "out of range changes nothing");
        QVERIFY(list.changesSince(start, changes));
        QCOMPARE(told(changes),
                 (std::vector<std::string>{"set 1", "set 2", "set 0", "removed 1", "inserted 1"}));
        QCOMPARE(list.lines(), (std::vector<std::string>{"A", "x", "c"}));
        const auto beforeMany = list.version();
        list.insertAt({0, 2}, {"0", "2"});
        QCOMPARE(list.lines(), (std::vector<std::string>{"0", "A", "2", "x", "c"}));
        QVERIFY(!list.changesSince(beforeMany, changes));
        list.removeMarked({true, false, true, true}); // back to A, c
        QVERIFY(!list.changesSince(list.version() + 1, changes));

        const auto beforeMarked = list.version();
        list.removeMarked({true, false});
        QCOMPARE(list.lines(), (std::vector<std::string>{"c"}));
        QVERIFY(!list.changesSince(beforeMarked, changes));
        const auto afterMarked = list.version();
        list.removeMarked({false, true}); // nothing marked that exists: no change
        QCOMPARE(list.version(), afterMarked);
        list.clear();
        QVERIFY(!list.changesSince(afterMarked, changes));

        list.append("y");
        const auto beforeRun = list.version();
        for (int k = 0; k < 5000; ++k) // more than the list remembers
            list.replace(0, std::to_string(k));
        QVERIFY(!list.changesSince(beforeRun, changes));
        const auto recent = list.version() - 3;
        QVERIFY(list.changesSince(recent, changes));
        QCOMPARE(told(changes), (std::vector<std::string>{"set 0", "set 0", "set 0"}));
    }

    // A stamp tells a line's text unchanged without a copy: it goes with the line when others
    // are removed, is new at every setting (the same text too), and is never reused.
    void stampsFollowTheirLines() {
        TextList list;
        for (const char* text : {"a", "b", "c", "d"})
            list.append(text);
        const auto b = list.stamp(1), c = list.stamp(2), d = list.stamp(3);
        QCOMPARE(list.stamp(4), std::uint64_t{0});
        QCOMPARE(list.stamp(-1), std::uint64_t{0});
        list.remove(0);
        QCOMPARE(list.stamp(0), b);
        list.removeMarked({false, true});
        QCOMPARE(list.lines(), (std::vector<std::string>{"b", "d"}));
        QCOMPARE(list.stamp(1), d);
        list.replace(0, "b");
        QVERIFY(list.stamp(0) != b);
        TextList other;
        other.append("b");
        QVERIFY(other.stamp(0) != b && other.stamp(0) != c && other.stamp(0) != list.stamp(0));
    }
};

VIRLO_TEST(TextListTest)
#include "textlist_test.moc"
