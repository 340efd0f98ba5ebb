/*
 * Turns what the source reader and the call resolver give into plain text and compares it with
 * expected text. One group of cases hands a source string to readSourceText and passes the
 * definitions on to resolveCalls. The folder cases copy a fixture tree to a temporary place and
 * run readCodeTree there, varying the entries, the languages, the cancelling and the path. Because
 * whole strings and lists are compared, a change of order, line number, spacing or count is enough
 * to fail a case. The folder cases need VIRLO_TEST_DATA in the environment, since the fixture's
 * path is built from it.
 */
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "code/callresolution.h"
#include "code/codereader.h"
#include "code/doccomments.h"
#include "support/testmain.h"

using namespace virlo;

// Lets these types travel in a QVariant, which addColumn and QFETCH need. The macro specialises a
// Qt template, so it has to stand outside the namespaces and name the types in full.
Q_DECLARE_METATYPE(virlo::CodeLanguage)
Q_DECLARE_METATYPE(std::vector<virlo::CodeLanguage>)

namespace {

// One line per definition: its line, plan name, summary and calls ("qualifier:name"); then
// the links resolveCalls gives and its counts, and whether the parser met an error.
QString described(const std::vector<CodeDefinition>& definitions, bool hadErrors) {
    QStringList lines;
    for (const CodeDefinition& definition : definitions) {
        QString line = QString::number(definition.line) + " " +
                       QString::fromStdString(definition.qualifiedName + definition.parameters);
        // A definition without a summary gets no quotes at all, so an expected line without «»
        // also asserts that no comment was taken for it.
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
    // resolveCalls takes a whole tree; the definitions are all it is given here, and the tree's
    // other fields keep their defaults.
    CodeTree tree;
    tree.definitions = definitions;
    // The result runs parallel to the definitions: calls[from] belongs to definitions[from], and
    // target is an index into the same vector. In the first C row, add is 0 and twice is 1, so
    // calls[0] with target 1 becomes "add→twice".
    const ResolvedCalls resolved = resolveCalls(tree);
    QStringList links;
    for (size_t from = 0; from < resolved.calls.size(); ++from)
        for (const ResolvedCall& call : resolved.calls[from])
            links << QString::fromStdString(definitions[from].qualifiedName + "→" +
                                            definitions[call.target].qualifiedName);
    // Left out when nothing was linked, so an expected text without a "links" line asserts that no
    // call found its target.
    if (!links.isEmpty())
        lines << "links " + links.join(", ");
    // Written for every source, also when both counts are zero, so that each row has to account
    // for the calls that got no link.
    lines
        << QString("unresolved %1, ambiguous %2").arg(resolved.unresolved).arg(resolved.ambiguous);
    if (hadErrors)
        lines << "errors";
    return lines.join("\n");
}

// The definitions of a tree as "file:line name «summary»", in the order read.
QStringList placesOf(const CodeTree& tree) {
    // Calls are left out here; the folder test is about which files are read, under which path and
    // in what order.
    QStringList places;
    for (const CodeDefinition& definition : tree.definitions) {
        QString place =
            QString::fromStdString(definition.file + ":" + std::to_string(definition.line) + " " +
                                   definition.qualifiedName + definition.parameters);
        if (!definition.summary.empty())
            place += " «" + QString::fromStdString(definition.summary) + "»";
        places << place;
    }
    return places;
}

// Gives all the counts in one string, so a failed comparison shows every number at once and not
// just the first that differs.
QString countsOf(const CodeReadCounts& counts) {
    return QString("read %1, with errors %2, binary %3, unreadable %4, links out %5, lines %6")
        .arg(counts.filesRead)
        .arg(counts.filesWithErrors)
        .arg(counts.binarySkipped)
        .arg(counts.unreadableSkipped)
        .arg(counts.outsideLinksSkipped)
        .arg(counts.lines);
}

// A copy of the reader's fixture tree in a folder of its own, beside another folder for links
// to lead out to.
class FixtureTree {
public:
    // Works on a copy, so a test can add links and take away permissions without touching the
    // fixture itself. QTemporaryDir makes its folder for the owner alone; the wider mode lets
    // PlainUser's other user id get into it as well.
    FixtureTree() {
        namespace fs = std::filesystem;
        ::chmod(dir_.path().toLocal8Bit().constData(), 0755);
        fs::copy(std::string(std::getenv("VIRLO_TEST_DATA")) + "/code/reader/tree", root(),
                 fs::copy_options::recursive);
        // Lies beside the tree and not in it, so a link from the tree to here leaves the folder
        // being read.
        fs::create_directories(outside());
        std::ofstream(outside() + "x.c") << "int x(void) { return 0; }\n";
        // Valid C under a name that is no source file's: were it read through a link, n would turn
        // up among the definitions.
        std::ofstream(outside() + "notes.txt") << "int n(void) { return 0; }\n";
    }
    // Ends in a slash, so tests can append names directly. readsAFolder also expects the tree's
    // folder to be this very string.
    std::string root() const { return dir_.path().toStdString() + "/tree/"; }
    std::string outside() const { return dir_.path().toStdString() + "/outside/"; }

private:
    // Removes the copy when the fixture goes out of scope, so by then every folder in it must be
    // open to the user running the test.
    QTemporaryDir dir_;
};

// The superuser reads every file: while a file is meant to be unreadable, it acts as the plain
// user nobody.
class PlainUser {
public:
    // Changes the effective user id alone. The real id stays the superuser's, which is what lets
    // the destructor change back. For an ordinary user nothing happens, and if the switch fails
    // acting_ stays false and permissionsHold() tells the test so.
    PlainUser() {
        if (::geteuid() == 0)
            acting_ = ::seteuid(kNobody) == 0;
    }
    // Undoes the switch only if the constructor made it. The result goes into an unused variable
    // because the C library may warn when it is dropped.
    ~PlainUser() {
        if (acting_) [[maybe_unused]]
            const int back = ::seteuid(0);
    }
    // With a copy, the first of the two to be destroyed would switch back while the other was
    // still meant to act as the plain user.
    PlainUser(const PlainUser&) = delete;
    PlainUser& operator=(const PlainUser&) = delete;
    // Whether files without read permission are unreadable now.
    bool permissionsHold() const { return ::geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool acting_ = false;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs first and fills
// the table that the slot of the same name is then run through, row by row.
class CodeReaderTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a source with the exact text described() must give for it. Line numbers count
    // from 1 within the joined string literals, so a line added to a source moves every number
    // after it.
    void definitionsOfOneSource_data() {
        QTest::addColumn<CodeLanguage>("language");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");

        // Both comments touch the function, and the summary is their first sentence. The line
        // break and the run of spaces in the parameters become one space each. The call from twice
        // to itself is listed among its calls, but gives no link and is counted neither as
        // unresolved nor as ambiguous.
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
        // The comment behind x is on the line right above g, yet it belongs to the code before it.
        // The qualifier is everything in front of the last name, so s.field.go() gives
        // "s.field:go".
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
        // An error sets the flag but stops nothing: broken keeps its call to g, and fine on the
        // next line is still found.
        QTest::newRow("C: a syntax error, read as far as it goes")
            << CodeLanguage::C
            << "int broken(int a) { return g( ; }\n"
               "int fine(void) { return k(); }\n"
            << "1 broken(int a) → g\n"
               "2 fine(void) → k\n"
               "unresolved 2, ambiguous 0\n"
               "errors";

        // The plain call to find inside a Store member is linked to Store::find. Store::find(0) is
        // recursion and gives no link, so lookUp is the one unresolved call.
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
        // A call in a constructor's initialiser counts as the constructor's, and a defaulted
        // operator is no definition. Unresolved are make, release and same. The argument's type
        // does not choose between overloads, so put(1) has two candidates and is counted as
        // ambiguous.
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
        // The comment stands above the template line, while the definition's own line is the next
        // one, 4. What a lambda calls belongs to the function around it, so g is put's. A call
        // through (*fp) has no name and is not listed. For pick the inner parameters count, not
        // those of the function it returns.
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

        // A summary ends at the first sentence or, as in decode, at the blank line. inner is a
        // definition of its own and keeps the call to helper, while the lambda's call to outer
        // falls to fetch. The line is that of the def and not of the decorator: fetch is on 19,
        // though @property is on 18.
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
        // Nothing tells whether x is an A or a B, so x.run() counts as ambiguous and is not linked
        // to either. The broken definition keeps the part of its parameters before the error, and
        // after() is still read.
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

        // Here the line is that of the annotation: lesBilag is on 8, where @Override stands.
        // Methods without a body give no definition, nor does the body of an enum constant. The
        // anonymous class's run is none either, so its call to anon goes to Inner.m. A call to
        // this(...) is not listed. Both calls of m are ambiguous because of the overloads.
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
        // Path and language must come from the arguments. "src/a" has no ending, so the language
        // cannot have been worked out from the name.
        for (const CodeDefinition& definition : definitions) {
            QCOMPARE(definition.file, std::string("src/a"));
            QCOMPARE(definition.language, language);
        }
    }

    // Every kind of entry a folder may hold, read once: each file under its own path, however
    // many links lead to it; what cannot be read counted, nothing lost, nothing read twice.
    void readsAFolder() {
        namespace fs = std::filesystem;
        FixtureTree fixture;
        const std::string root = fixture.root();
        // "again" sorts before "lib" and "inside.cpp" before "lib/store.cpp", yet the files are
        // expected under lib/. A reader that kept the first path it met would fail here.
        fs::create_directory_symlink(root + "lib", root + "again");             // inside: lib once
        fs::create_symlink(root + "lib/store.cpp", root + "inside.cpp");        // inside: once
        // Leads back to the folder being read, so following it would go on without end. With out.c
        // and outdir it makes up the three links out that are expected; notes.md adds nothing to
        // them.
        fs::create_directory_symlink(root, root + "lib/up");                    // round: counted
        fs::create_symlink(fixture.outside() + "x.c", root + "out.c");          // out: counted
        fs::create_directory_symlink(fixture.outside(), root + "outdir");       // out: counted
        fs::create_symlink(fixture.outside() + "notes.txt", root + "notes.md"); // no source
        fs::create_symlink(root + "nothing.c", root + "gone.c"); // dangling: unreadable
        // Neither h nor any count for this folder appears in the expected results: hidden folders
        // are passed over silently.
        fs::create_directories(root + ".hidden");
        std::ofstream(root + ".hidden/h.c") << "int h(void) { return 0; }\n";
        // Opening a pipe for reading waits until someone writes to it. The name ends in .py, so
        // the reader has to look at the kind of entry before it opens it.
        QCOMPARE(::mkfifo((root + "pipe.py").c_str(), 0644), 0); // would block a reader
        // Past the parser's 32-bit offsets; sparse, so it costs no disk.
        std::ofstream(root + "huge.c").close();
        // One byte more than 4 GiB, 4294967297. The cast comes before the shift, which would not
        // fit in a 32-bit int.
        fs::resize_file(root + "huge.c", (std::uintmax_t{1} << 32) + 1);
        std::ofstream(root + "locked.c") << "int locked(void) { return 0; }\n";
        ::chmod((root + "locked.c").c_str(), 0);
        // A folder without permissions cannot be listed, so it counts as one unreadable entry and
        // the file inside is not counted.
        fs::create_directories(root + "closed");
        std::ofstream(root + "closed/c.c") << "int c(void) { return 0; }\n";
        ::chmod((root + "closed").c_str(), 0);

        // Declared outside the block because the block marks how long the plain user acts. The
        // mode below is changed back and the fixture removed under the user that made them.
        std::optional<CodeTree> tree;
        bool permissionsHeld = false;
        {
            const PlainUser user;
            permissionsHeld = user.permissionsHold();
            // Still the superuser, who would read both entries whatever their mode. They are taken
            // away, and the expected unreadable count drops from 5 to 3.
            if (!permissionsHeld) {
                fs::remove(root + "locked.c");
                fs::remove_all(root + "closed");
            }
            tree = readCodeTree(root, {});
        }
        // An ordinary user cannot empty a folder with mode 0, so it is opened again for
        // QTemporaryDir to remove. This comes before the checks, since a failed one returns from
        // the test at once.
        if (permissionsHeld)
            ::chmod((root + "closed").c_str(), 0755);
        QVERIFY(tree);
        QCOMPARE(tree->folder, root);
        // Sorted by path with capitals first, so Plan.java precedes latin1.c, and by line within a
        // file.
        QCOMPARE(placesOf(*tree),
                 QStringList({
                     "Plan.java:3 Plan.lesBilag(String fil) «Reads the attachment.»",
                     "latin1.c:2 lag(void) «Lager bilag for året.»",
                     "lib/bad.py:1 fine()",
                     "lib/bad.py:4 broken(",
                     "lib/bad.py:7 after()",
                     "lib/store.cpp:3 count()",
                     "lib/store.h:4 Store::size()",
                     "main.c:4 main(void) «Starts the program.»",
                 }));
        // Unreadable: the dangling link, the pipe, the huge file, and the locked file and folder.
        QCOMPARE(countsOf(tree->counts),
                 QString("read 6, with errors 1, binary 1, unreadable %1, links out 3, lines 26")
                     .arg(permissionsHeld ? 5 : 3));
    }

    // A ".h" is read as C++ only where C++ sources are read with it: as C it would not parse.
    void languagesRead_data() {
        // "files" is gathered from the definitions, "read" from the counts. They may differ: C
        // alone lists two files but reads three, the third being the header.
        QTest::addColumn<std::vector<CodeLanguage>>("languages");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("withErrors");
        // An empty list asks for every language. The six are two C files, the two that C++ alone
        // reads, and the two of Python and Java; the header is counted once, as C++.
        QTest::newRow("all four") << std::vector<CodeLanguage>{}
                                  << QStringList{"Plan.java Java",    "latin1.c C",
                                                 "lib/bad.py Python", "lib/store.cpp C++",
                                                 "lib/store.h C++",   "main.c C"}
                                  << 6 << 1;
        // The header's class does not parse as C: read, with errors, and nothing found.
        QTest::newRow("C alone") << std::vector<CodeLanguage>{CodeLanguage::C}
                                 << QStringList{"latin1.c C", "main.c C"} << 3 << 1;
        QTest::newRow("C++ alone") << std::vector<CodeLanguage>{CodeLanguage::Cpp}
                                   << QStringList{"lib/store.cpp C++", "lib/store.h C++"} << 2 << 0;
        QTest::newRow("Python and Java")
            << std::vector<CodeLanguage>{CodeLanguage::Python, CodeLanguage::Java}
            << QStringList{"Plan.java Java", "lib/bad.py Python"} << 2 << 1;
    }
    void languagesRead() {
        QFETCH(std::vector<CodeLanguage>, languages);
        QFETCH(QStringList, files);
        QFETCH(int, read);
        QFETCH(int, withErrors);
        const FixtureTree fixture;
        CodeReadOptions options;
        options.languages = languages;
        const std::optional<CodeTree> tree = readCodeTree(fixture.root(), options);
        QVERIFY(tree);
        QStringList found;
        for (const CodeDefinition& definition : tree->definitions) {
            // Indexed by the enum's value, so the names must follow the order of CodeLanguage; a
            // language added there needs its name here.
            static const char* const names[] = {"C", "C++", "Python", "Java"};
            const QString file = QString::fromStdString(definition.file) + " " +
                                 names[static_cast<int>(definition.language)];
            // A file with several definitions is named once, where it is first met, which keeps
            // the order of reading for the comparison.
            if (!found.contains(file))
                found << file;
        }
        QCOMPARE(found, files);
        QCOMPARE(tree->counts.filesRead, read);
        QCOMPARE(tree->counts.filesWithErrors, withErrors);
    }

    // Reads the same tree twice with the same options: first to the end while noting the progress,
    // then with a cancelling that says yes at the third question.
    void cancelledAndProgress() {
        const FixtureTree fixture;
        std::vector<std::pair<std::int64_t, std::int64_t>> told;
        CodeReadOptions options;
        options.progress = [&](std::int64_t done, std::int64_t total) {
            told.emplace_back(done, total);
        };
        QVERIFY(readCodeTree(fixture.root(), options));
        QVERIFY(!told.empty());
        // The six files read and the binary one make seven. Files that are skipped as binary must
        // count as done too, or the progress would stop short of its total.
        QCOMPARE(told.back(), std::make_pair(std::int64_t{7}, std::int64_t{7})); // blob.c too
        // The number done must rise with each report; telling the same number twice fails.
        for (size_t i = 1; i < told.size(); ++i)
            QVERIFY(told[i].first > told[i - 1].first);

        int asked = 0;
        // Says yes exactly once. If the reader asked again after that it would get a no and asked
        // would pass 3, so the check below also shows that it stops at the first yes.
        options.cancelled = [&] { return ++asked == 3; };
        // Filled beforehand so that the empty string below proves the reader clears it. An empty
        // reason is how a caller tells cancelling from a folder that could not be read.
        std::string reason = "left from before";
        QVERIFY(!readCodeTree(fixture.root(), options, &reason));
        QCOMPARE(reason, std::string());
        QCOMPARE(asked, 3);
    }

    // %1 stands for the fixture's root, a temporary path known only once the test itself runs. The
    // path is repeated in the message just as it was given, with or without its slash.
    void folderThatCannotBeRead_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing/"
                                 << "Mappen «%1missing/» finnes ikke.";
        QTest::newRow("a file") << "main.c"
                                << "«%1main.c» er ikke en mappe.";
    }
    void folderThatCannotBeRead() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const FixtureTree fixture;
        const QString root = QString::fromStdString(fixture.root());
        std::string why;
        QVERIFY(!readCodeTree((root + path).toStdString(), {}, &why));
        QCOMPARE(QString::fromStdString(why), reason.arg(root));
    }
};

// The class is declared in a .cpp file, so moc's output for it has to be included here, after the
// class; without it the members that Q_OBJECT declares would have no definitions.
VIRLO_TEST(CodeReaderTest)
#include "codereader_test.moc"
