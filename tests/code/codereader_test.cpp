#include <QTest>

#include "code/callresolution.h"
#include "code/codereader.h"
#include "code/doccomments.h"
#include "support/testmain.h"

using namespace virlo;

Q_DECLARE_METATYPE(virlo::CodeLanguage)

namespace {

// One line per definition: its line, plan name, summary and calls ("qualifier:name"); then
// the links resolveCalls gives and its counts, and whether the parser met an error.
QString described(const std::vector<CodeDefinition>& definitions, bool hadErrors) {
    QStringList lines;
    for (const CodeDefinition& definition : definitions) {
        QString line = QString::number(definition.line) + " " +
                       QString::fromStdString(definition.qualifiedName + definition.parameters);
        if (!definition.summary.empty())
            line += " «" + QString::fromStdString(definition.summary) + "»";
        QStringList calls;
        for (const CodeCall& call : definition.calls)
            calls << QString::fromStdString(
                call.qualifier.empty() ? call.name : call.qualifier + ":" + call.name);
        if (!calls.isEmpty())
            line += " → " + calls.join(", ");
        lines << line;
    }
    CodeTree tree;
    tree.definitions = definitions;
    const ResolvedCalls resolved = resolveCalls(tree);
    QStringList links;
    for (size_t from = 0; from < resolved.calls.size(); ++from)
        for (const ResolvedCall& call : resolved.calls[from])
            links << QString::fromStdString(definitions[from].qualifiedName + "→" +
                                            definitions[call.target].qualifiedName);
    if (!links.isEmpty())
        lines << "links " + links.join(", ");
    lines
        << QString("unresolved %1, ambiguous %2").arg(resolved.unresolved).arg(resolved.ambiguous);
    if (hadErrors)
        lines << "errors";
    return lines.join("\n");
}

} // namespace

class CodeReaderTest : public QObject {
    Q_OBJECT
private slots:
    void definitionsOfOneSource_data() {
        QTest::addColumn<CodeLanguage>("language");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");

        QTest::newRow("C: comment lines right above, recursion")
            << CodeLanguage::C
            << "// Adds two numbers. The second may be negative.\n"
               "/* Really. */\n"
               "int add(int a,\n"
               "        int   b) { return twice(a) + b; }\n"
               "int twice(int a) { return add(a, 0) + twice(a - 1); }\n"
            << "3 add(int a, int b) «Adds two numbers.» → twice\n"
               "5 twice(int a) → add, twice\n"
               "links add→twice, twice→add\n"
               "unresolved 0, ambiguous 0";
        QTest::newRow("C: a blank line or code keeps a comment off, declarations are none")
            << CodeLanguage::C
            << "/* Far above. */\n"
               "\n"
               "int f(void) { return 0; }\n"
               "int x; // x's, not g's\n"
               "int g(void) { return s->run(x) + s.field.go(); }\n"
               "int h(int);\n"
            << "3 f(void)\n"
               "5 g(void) → s:run, s.field:go\n"
               "unresolved 2, ambiguous 0";
        QTest::newRow("C: a syntax error, read as far as it goes")
            << CodeLanguage::C
            << "int broken(int a) { return g( ; }\n"
               "int fine(void) { return k(); }\n"
            << "1 broken(int a) → g\n"
               "2 fine(void) → k\n"
               "unresolved 2, ambiguous 0\n"
               "errors";

        QTest::newRow("C++: out-of-class members, namespaces left out")
            << CodeLanguage::Cpp
            << "namespace virlo {\n"
               "std::size_t Store::lastItemIndexNamed(std::string_view   name) const {\n"
               "    return find(name);\n"
               "}\n"
               "int Store::find(std::string_view) const { return Store::find(0) + lookUp(); }\n"
               "}\n"
            << "2 Store::lastItemIndexNamed(std::string_view name) → find\n"
               "5 Store::find(std::string_view) → Store:find, lookUp\n"
               "links Store::lastItemIndexNamed→Store::find\n"
               "unresolved 1, ambiguous 0";
        QTest::newRow("C++: in-class members, constructors, operators, overloads")
            << CodeLanguage::Cpp
            << "namespace ns {\n"
               "class Store {\n"
               "public:\n"
               "    /// Counts the items. Twice over.\n"
               "    int count() const { return this->size(); }\n"
               "    int size() const { return 0; }\n"
               "    Store(int v) : v_(make(v)) {}\n"
               "    ~Store() { release(); }\n"
               "    bool operator == (const Store& o) const { return same(o); }\n"
               "    explicit operator bool() const { return true; }\n"
               "    void put(int) {}\n"
               "    void put(double) { put(1); }\n"
               "    Store& operator=(const Store&) = default;\n"
               "    int v_;\n"
               "};\n"
               "}\n"
            << "5 Store::count() «Counts the items.» → this:size\n"
               "6 Store::size()\n"
               "7 Store::Store(int v) → make\n"
               "8 Store::~Store() → release\n"
               "9 Store::operator==(const Store& o) → same\n"
               "10 Store::operator bool()\n"
               "11 Store::put(int)\n"
               "12 Store::put(double) → put\n"
               "links Store::count→Store::size\n"
               "unresolved 3, ambiguous 1";
        QTest::newRow("C++: templates, lambdas, calls through pointers")
            << CodeLanguage::Cpp
            << "/** Puts\n"
               " * one. */\n"
               "template <typename T>\n"
               "void Box<T>::put(T x) { std::swap(x, x); auto later = [&] { g<int>(); };\n"
               "    later(); (*fp)(); }\n"
               "char* name(int i) { return p->q.r(i); }\n"
               "int (*pick(int a))(double) { return nullptr; }\n"
            << "4 Box::put(T x) «Puts one.» → std:swap, g, later\n"
               "6 name(int i) → p->q:r\n"
               "7 pick(int a)\n"
               "unresolved 4, ambiguous 0";

        QTest::newRow("Python: docstrings, methods, nested functions, decorators")
            << CodeLanguage::Python
            << "class JSONDecoder(object):\n"
               "    \"\"\"Decodes.\"\"\"\n"
               "    def decode(self, s):\n"
               "        \"\"\"Return the Python object\n"
               "\n"
               "        More text.\"\"\"\n"
               "        return self.raw_decode(s)\n"
               "\n"
               "    def raw_decode(self, s, idx=0):\n"
               "        '''Decode a string. Also more.'''\n"
               "        return self.decode(s) if idx else self.raw_decode(s, 1)\n"
               "\n"
               "def outer():\n"
               "    def inner(x):\n"
               "        return helper(x)\n"
               "    return inner(1)\n"
               "\n"
               "@property\n"
               "async def fetch(url,\n"
               "                timeout=1):\n"
               "    # a comment, not a docstring\n"
               "    await get(url)\n"
               "    return (lambda: outer())()\n"
            << "3 JSONDecoder.decode(self, s) «Return the Python object» → self:raw_decode\n"
               "9 JSONDecoder.raw_decode(self, s, idx=0) «Decode a string.» → self:decode, "
               "self:raw_decode\n"
               "13 outer() → inner\n"
               "14 outer.inner(x) → helper\n"
               "19 fetch(url, timeout=1) → get, outer\n"
               "links JSONDecoder.decode→JSONDecoder.raw_decode, "
               "JSONDecoder.raw_decode→JSONDecoder.decode, outer→outer.inner, fetch→outer\n"
               "unresolved 2, ambiguous 0";
        QTest::newRow("Python: ambiguous calls, a syntax error") << CodeLanguage::Python
                                                                 << "class A:\n"
                                                                    "    def run(self): pass\n"
                                                                    "class B:\n"
                                                                    "    def run(self): pass\n"
                                                                    "def go(x):\n"
                                                                    "    x.run()\n"
                                                                    "def broken(:\n"
                                                                    "    pass\n"
                                                                    "def after():\n"
                                                                    "    go(1)\n"
                                                                 << "2 A.run(self)\n"
                                                                    "4 B.run(self)\n"
                                                                    "5 go(x) → x:run\n"
                                                                    "7 broken(\n"
                                                                    "9 after() → go\n"
                                                                    "links after→go\n"
                                                                    "unresolved 0, ambiguous 1\n"
                                                                    "errors";

        QTest::newRow("Java: constructors, Javadoc, nested and anonymous classes, overloads")
            << CodeLanguage::Java
            << "package p;\n"
               "/** The plan. */\n"
               "public class Plan {\n"
               "    /** Reads a file. Then more. */\n"
               "    public Plan(String f) { this(f, 0); lesBilag(f); }\n"
               "    // not Javadoc\n"
               "    /** Reads the attachment. */\n"
               "    @Override\n"
               "    public void lesBilag(String fil) { bilag.les(fil); Helper.go(); m(1); }\n"
               "    // Not Javadoc either.\n"
               "    void m(int a) { m(a - 1); }\n"
               "    void m(String s) {}\n"
               "    abstract void none();\n"
               "    interface I { default void d() { x(); } void abs(); }\n"
               "    enum E { A { void m() { inConstant(); } }; void e() {} }\n"
               "    static class Inner { void m() { new Runnable() {\n"
               "        public void run() { anon(); } }; } }\n"
               "}\n"
            << "5 Plan.Plan(String f) «Reads a file.» → lesBilag\n"
               "8 Plan.lesBilag(String fil) «Reads the attachment.» → bilag:les, Helper:go, m\n"
               "11 Plan.m(int a) → m\n"
               "12 Plan.m(String s)\n"
               "14 Plan.I.d() → x\n"
               "15 Plan.E.e()\n"
               "16 Plan.Inner.m() → anon\n"
               "links Plan.Plan→Plan.lesBilag\n"
               "unresolved 4, ambiguous 2";
    }
    void definitionsOfOneSource() {
        QFETCH(CodeLanguage, language);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        bool hadErrors = false;
        const std::vector<CodeDefinition> definitions =
            readSourceText(source.toStdString(), language, "src/a", &hadErrors);
        QCOMPARE(described(definitions, hadErrors), expected);
        for (const CodeDefinition& definition : definitions) {
            QCOMPARE(definition.file, std::string("src/a"));
            QCOMPARE(definition.language, language);
        }
    }
};

VIRLO_TEST(CodeReaderTest)
#include "codereader_test.moc"
