/*
 * Checks which definition resolveCalls picks for a call, on small code trees written as text. Each
 * data row holds a tree, the links expected from it, and the expected numbers of unresolved and
 * ambiguous calls. treeOf turns the text into a CodeTree without reading any source, and
 * resolves() writes the result back as text to compare it with the row.
 */
#include <QTest>

#include "code/callresolution.h"
#include "code/codereader.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// A tree of definitions written one a line: "file qualifiedName → call, qualifier:call", the
// calls on lines 1, 2, ... of their own.
CodeTree treeOf(const QStringList& lines) {
    CodeTree tree;
    for (const QString& line : lines) {
        const QStringList sides = line.split(" → ");
        const QStringList place = sides.front().split(' ');
        // The reference holds only until the next emplace_back, which may move the definitions.
        CodeDefinition& definition = tree.definitions.emplace_back();
        definition.file = place[0].toStdString();
        definition.qualifiedName = place[1].toStdString();
        // Dereferenced unchecked, so a row's paths need an extension that languageOfPath knows.
        definition.language = *languageOfPath(definition.file);
        const bool cpp = definition.language == CodeLanguage::Cpp;
        // The last separator ends the scope: virlo::Store::get gets virlo::Store, A.save gets A,
        // and a plain g keeps an empty scope.
        const size_t cut = definition.qualifiedName.rfind(cpp ? "::" : ".");
        if (cut != std::string::npos)
            definition.scope = definition.qualifiedName.substr(0, cut);
        if (sides.size() < 2)
            continue;
        for (const QString& call : sides[1].split(", ")) {
            // A single colon parts qualifier from name, while a double one belongs to the
            // qualifier. In std::ranges:find the last colon follows an s, giving std::ranges and
            // find; a call without a colon gives -1 and stays unqualified.
            const qsizetype colon = call.lastIndexOf(':');
            const bool qualified = colon > 0 && call[colon - 1] != ':';
            definition.calls.push_back({(qualified ? call.mid(colon + 1) : call).toStdString(),
                                        qualified ? call.left(colon).toStdString() : std::string(),
                                        static_cast<int>(definition.calls.size()) + 1});
        }
    }
    return tree;
}

} // namespace

class CallResolutionTest : public QObject {
    Q_OBJECT
private slots:
    // QFETCH finds the columns by name and type, so both must match those in resolves().
    void resolves_data() {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("links");
        QTest::addColumn<int>("unresolved");
        QTest::addColumn<int>("ambiguous");

        QTest::newRow("the caller's class first")
            << QStringList{"a.cpp A::f → g", "a.cpp A::g", "a.cpp g", "b.cpp g"}
            << "a.cpp A::f → a.cpp A::g @1" << 0 << 0;
        QTest::newRow("then its file")
            << QStringList{"a.cpp f → g", "b.cpp g", "a.cpp g"} << "a.cpp f → a.cpp g @1" << 0 << 0;
        QTest::newRow("then the tree, where the name is unique")
            << QStringList{"a.cpp f → h", "b.cpp h"} << "a.cpp f → b.cpp h @1" << 0 << 0;
        QTest::newRow("several in the tree")
            << QStringList{"a.cpp f → g", "b.cpp g", "c.cpp g"} << "" << 0 << 1;
        // The two A::put tie in the nearest scope, and the search ends there: the file's single
        // put is not taken instead, and the call counts once as ambiguous.
        QTest::newRow("overloads in the class, though the file has one more")
            << QStringList{"a.cpp A::f → put", "a.cpp A::put", "a.cpp A::put", "a.cpp put"} << ""
            << 0 << 1;
        QTest::newRow("names no definition has")
            << QStringList{"a.cpp f → printf, go"} << "" << 2 << 0;
        QTest::newRow("the standard library's, though the tree has the name")
            << QStringList{"a.cpp f → std:move, ::std:swap, std::ranges:find, std::cout:flush",
                           "a.cpp move", "a.cpp swap", "a.cpp find", "a.cpp flush"}
            << "" << 4 << 0;
        // An unqualified put would go to B::put, the caller's own class.
        QTest::newRow("a class qualifier narrows to the class")
            << QStringList{"a.cpp B::f → Store:put", "a.cpp B::put", "b.cpp Store::put",
                           "c.cpp Other::put"}
            << "a.cpp B::f → b.cpp Store::put @1" << 0 << 0;
        // The shorter scope may stand on either side: virlo::Store finds Store, and Store finds
        // virlo::Store.
        QTest::newRow("a class with its namespace, written either way")
            << QStringList{"a.cpp f → virlo::Store:put, Store:get", "b.cpp Store::put",
                           "c.cpp Other::put", "d.cpp virlo::Store::get"}
            << "a.cpp f → b.cpp Store::put @1, a.cpp f → d.cpp virlo::Store::get @2" << 0 << 0;
        // Store is a class in the tree, so its missing method leaves the call unresolved, although
        // b.cpp has a gone.
        QTest::newRow("a class without the method: not another's")
            << QStringList{"a.cpp f → Store:gone", "a.cpp Store::size", "b.cpp gone"} << "" << 1
            << 0;
        QTest::newRow("self and this in the caller's class")
            << QStringList{"a.py A.f → self:save", "a.py B.save", "a.py A.save",
                           "a.java C.m → this:save", "a.java C.save"}
            << "a.py A.f → a.py A.save @1, a.java C.m → a.java C.save @1" << 0 << 0;
        // No scope is called store, so the qualifier doesn't narrow the search and the unique save
        // is taken.
        QTest::newRow("an object's method by its name")
            << QStringList{"a.py f → store:save", "b.py Store.save"}
            << "a.py f → b.py Store.save @1" << 0 << 0;
        // Were B searched too, B.save would find itself and give no link.
        QTest::newRow("super past the caller's class")
            << QStringList{"a.py B.save → super():save", "a.py A.save"}
            << "a.py B.save → a.py A.save @1" << 0 << 0;
        QTest::newRow("a nested function's neighbours first")
            << QStringList{"a.py outer", "a.py outer.inner → helper", "a.py outer.helper",
                           "a.py helper"}
            << "a.py outer.inner → a.py outer.helper @1" << 0 << 0;
        QTest::newRow("Python: a plain name is never a method")
            << QStringList{"a.py A.read → open, self:close", "a.py A.open", "a.py A.close",
                           "b.py open"}
            << "a.py A.read → b.py open @1, a.py A.read → a.py A.close @2" << 0 << 0;
        // The class in b.py is passed over, and the search goes on to the plain g in the caller's
        // file.
        QTest::newRow("Python: a class of the same name in another module is another")
            << QStringList{"a.py A.f → self:g", "b.py A.g", "a.py g"} << "a.py A.f → a.py g @1" << 0
            << 0;
        QTest::newRow("recursion resolves, but is no link")
            << QStringList{"a.c f → f, f"} << "" << 0 << 0;
        QTest::newRow("each target once, at its first call")
            << QStringList{"a.c f → g, h, g", "a.c g", "a.c h"}
            << "a.c f → a.c g @1, a.c f → a.c h @2" << 0 << 0;
    }
    void resolves() {
        QFETCH(QStringList, tree);
        QFETCH(QString, links);
        QFETCH(int, unresolved);
        QFETCH(int, ambiguous);
        const CodeTree code = treeOf(tree);
        const ResolvedCalls resolved = resolveCalls(code);
        // The lists of calls run parallel to the definitions, and the loop below uses one index
        // for both.
        QCOMPARE(resolved.calls.size(), code.definitions.size());
        QStringList found;
        const auto nameOf = [&](size_t i) {
            return QString::fromStdString(code.definitions[i].file + " " +
                                          code.definitions[i].qualifiedName);
        };
        // Links come out by caller in tree order, then in the order resolveCalls gives them, so a
        // row must list them that way.
        for (size_t from = 0; from < resolved.calls.size(); ++from)
            for (const ResolvedCall& call : resolved.calls[from])
                found << nameOf(from) + " → " + nameOf(static_cast<size_t>(call.target)) + " @" +
                             QString::number(call.line);
        QCOMPARE(found.join(", "), links);
        QCOMPARE(resolved.unresolved, unresolved);
        QCOMPARE(resolved.ambiguous, ambiguous);
    }
};

VIRLO_TEST(CallResolutionTest)
#include "callresolution_test.moc"
