#include <QStringList>
#include <QTest>

#include "code/codecomparison.h"
#include "code/comparecommand.h"
#include "export/exportfixture.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// "Store::f|(int a)|store.cpp|3": a definition as its qualified name, parameters, file and line.
CodeDefinition definition(const QString& text) {
    const QStringList parts = text.split('|');
    CodeDefinition d;
    d.qualifiedName = parts[0].toStdString();
    d.parameters = parts[1].toStdString();
    d.file = parts[2].toStdString();
    d.line = parts[3].toInt();
    return d;
}

CodeTree treeOf(const QStringList& definitions) {
    CodeTree tree;
    tree.folder = "/kode/";
    for (const QString& d : definitions)
        tree.definitions.push_back(definition(d));
    return tree;
}

// "0>1@5": definition 0 calls definition 1 first on line 5.
ResolvedCalls callsOf(const CodeTree& tree, const QStringList& calls) {
    ResolvedCalls resolved;
    resolved.calls.resize(tree.definitions.size());
    for (const QString& c : calls) {
        const QStringList caller = c.split('>');
        const QStringList target = caller[1].split('@');
        resolved.calls[caller[0].toUInt()].push_back({target[0].toInt(), target[1].toInt()});
    }
    return resolved;
}

// "name" for an entry without a place, "name@file:line" for one with.
QStringList shown(const std::vector<ComparisonEntry>& entries) {
    QStringList out;
    for (const ComparisonEntry& e : entries)
        out << QString::fromStdString(
            e.file.empty() ? e.name : e.name + "@" + e.file + ":" + std::to_string(e.line));
    return out;
}

// Cells named in order, and links as "user -> used".
void planOf(test::ExportApp& t, const QStringList& cells, const QStringList& links) {
    for (const QString& c : cells)
        t.method(c.toStdString());
    for (const QString& l : links) {
        const QStringList ends = l.split(" -> ");
        t.link(ends[0].toStdString(), ends[1].toStdString());
    }
}

} // namespace

class ComparisonTest : public QObject {
    Q_OBJECT
private slots:
    void fiveLists_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("definitions");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QList<int>>("missingCells");
        QTest::addColumn<QStringList>("unplanned");
        QTest::addColumn<QStringList>("unmade");
        QTest::addColumn<QStringList>("notShown");
        QTest::addColumn<QStringList>("differing");

        QTest::newRow("everything matches")
            << QStringList{"les(String fil)", "skriv"} << QStringList{"les(String fil) -> skriv"}
            << QStringList{"Plan.les|(String fil)|Plan.java|3", "Plan.skriv|()|Plan.java|9"}
            << QStringList{"0>1@5"} << QStringList{} << QList<int>{} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("qualified names match whole, plain ones by the last part")
            << QStringList{"Store::f(int a)", "g(x)", "Plan.h"} << QStringList{}
            << QStringList{"Store::f|(int a)|s.cpp|3", "Other::f|(int a)|o.cpp|4",
                           "Outer.g|(x)|m.py|1", "Other.h|()|m.py|7"}
            << QStringList{} << QStringList{"Plan.h"} << QList<int>{2}
            << QStringList{"Other::f(int a)@o.cpp:4", "Other.h()@m.py:7"} << QStringList{}
            << QStringList{} << QStringList{};
        QTest::newRow("no parentheses is no parameters; spaces are one space")
            << QStringList{"f", "h", "k( int  a,\tint b )", "main() (2)"} << QStringList{}
            << QStringList{"f|()|a.c|1", "h|(int n)|a.c|2", "k|(int a, int b)|a.c|3",
                           "main|( )|b.c|1"}
            << QStringList{} << QStringList{} << QList<int>{} << QStringList{} << QStringList{}
            << QStringList{} << QStringList{"h@a.c:2"};
        QTest::newRow("overloads: the planned one is the method's, the others unplanned")
            << QStringList{"f(int a)", "g(char c)"} << QStringList{}
            << QStringList{"f|(int a)|a.cpp|1", "f|(double a)|a.cpp|5", "g|(int c)|a.cpp|9",
                           "g|(long c)|a.cpp|12"}
            << QStringList{} << QStringList{} << QList<int>{} << QStringList{"f(double a)@a.cpp:5"}
            << QStringList{} << QStringList{} << QStringList{"g(char c)@a.cpp:9"};
        QTest::newRow("links to missing cells and empty names are no uses")
            << QStringList{"f", "", "g"}
            << QStringList{"f -> borte", "borte -> f", "f -> ", " -> g", "f -> f"}
            << QStringList{"f|()|a.py|1", "g|()|a.py|4"} << QStringList{} << QStringList{}
            << QList<int>{} << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("uses the code does not make, calls the plan does not show")
            << QStringList{"a", "b", "c"} << QStringList{"a -> b", "a -> c", "a -> b"}
            << QStringList{"a|()|x.py|1", "b|()|x.py|5", "c|()|y.py|2", "d|()|y.py|8"}
            << QStringList{"0>1@2", "1>2@6", "0>3@3", "3>0@9"} << QStringList{} << QList<int>{}
            << QStringList{"d()@y.py:8"} << QStringList{"a → c@x.py:1"}
            << QStringList{"b() → c()@x.py:6"} << QStringList{};
        QTest::newRow("a use made by any of the name's definitions counts")
            << QStringList{"run", "stop"} << QStringList{"run -> stop"}
            << QStringList{"A.run|()|a.py|1", "B.run|()|b.py|1", "stop|()|c.py|1"}
            << QStringList{"1>2@3"} << QStringList{} << QList<int>{} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("recursion and calls between one name's definitions are no calls")
            << QStringList{"f(char c)"} << QStringList{}
            << QStringList{"f|()|a.cpp|1", "f|(int n)|a.cpp|4"} << QStringList{"0>0@2", "1>0@5"}
            << QStringList{} << QList<int>{} << QStringList{} << QStringList{} << QStringList{}
            << QStringList{"f(char c)@a.cpp:1"};
        QTest::newRow("twin cells are each missing; a use of a missing method is not listed")
            << QStringList{"a", "b", "b"} << QStringList{"a -> b"} << QStringList{"a|()|x.py|1"}
            << QStringList{} << QStringList{"b", "b"} << QList<int>{1, 2} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{};
    }
    void fiveLists() {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, links);
        QFETCH(QStringList, definitions);
        QFETCH(QStringList, calls);
        test::ExportApp t;
        planOf(t, cells, links);
        const CodeTree tree = treeOf(definitions);
        const CodeComparison c = compareWithCode(t.a().store, tree, callsOf(tree, calls));
        QTEST(shown(c.missingDefinitions), "missing");
        QTEST(QList<int>(c.missingCells.begin(), c.missingCells.end()), "missingCells");
        QTEST(shown(c.unplannedDefinitions), "unplanned");
        QTEST(shown(c.unmadeUses), "unmade");
        QTEST(shown(c.unplannedCalls), "notShown");
        QTEST(shown(c.differingParameters), "differing");
    }
};

VIRLO_TEST(ComparisonTest)
#include "comparison_test.moc"
