/*
 * Checks the source text that codeSkeleton makes from a plan in C++, Python and Java. Plans are
 * built straight in a Store, and the text is then searched for expected parts, compared byte for
 * byte, or handed to the real compiler or interpreter. The helpers at the top choose and run those
 * tools, and a test that needs one skips itself when it is not installed. The last two tests go
 * through saveCodeSkeleton instead, with dialog choices queued in the test toolkit before the call
 * and the messages and files looked at afterwards.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sys/stat.h>

#include "app/app.h"
#include "code/skeleton.h"
#include "code/skeletoncommand.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/store.h"
#include "files/projectfixtures.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

// Lets the enum travel in a QVariant, which is how addColumn and QFETCH pass values. It has to
// stand outside any namespace.
Q_DECLARE_METATYPE(SkeletonLanguage)

namespace {

void addMethod(Store& store, const std::string& name, const std::string& summary = "",
               const std::string& procedure = "") {
    // The name and the summary go into the item record, and the procedure is handed over beside
    // it; the record's numeric fields are all zero here.
    store.addMethod(
        makeItemRecord({numberText(0), numberText(0), name, summary, numberText(0), numberText(0)}),
        procedure);
}

// Names no language takes as they stand, parameter lists that parse in one language only or
// in none, twins, and comment text that would end its comment or string.
void addHostileMethods(Store& store) {
    // The project name can close a block comment and ends in a backslash, so it is hostile
    // wherever it gets into a comment.
    store.projectName = "Min «plan» */ \\";
    // "les bilag", "les_bilag" and "les-bilag" come out as one identifier, "f" and "plan" stand
    // twice, and "EOF" and "errno" are macros in C++. "(a, b: int = 3, *args, ...)" is Python
    // alone, "(..., int... tall)" is Java alone, and "(int x, ,)" is none of the three. The whole
    // table goes through each language, so a list that one of them takes must be left out by the
    // others without spoiling the file.
    const char* names[] = {
        "class",
        "2fase",
        "les bilag",
        "les_bilag",
        "les-bilag",
        "æøå",
        "operator+",
        "lesBilag(String fil)",
        "f(int x, ,)",
        "f",
        "f",
        "f(int x, int y)",
        "Store::lastItemIndexNamed(std::string_view name)",
        "+",
        "Ω",
        "EOF",
        "errno",
        "NotImplementedError",
        "main()",
        "std",
        "plan",
        "plan",
        "c(char long a, Plan p)",
        "c(volatile int a)",
        "__init__",
        "Bilag",
        "var",
        "yield",
        "print",
        "  ",
        "w(x)",
        "v(int x) const",
        "s(int and)",
        "t(String _)",
        "g(std::vector<Bilag> bilag, const std::string& navn = \"x\", int n = -1, ...)",
        "k(int (*sammenlign)(int, int), std::function<void(Bilag&)> hver, int tabell[3])",
        "m(std::map<int> feil)",
        "n(int x = y)",
        "o(int& a[3])",
        "q(void)",
        "h(List<String> linjer, Map<String, Integer> antall, int... tall)",
        "j(Map<String> feil)",
        "l(final String[] navn, Bilag b)",
        "p(a, b: int = 3, *args, c, d: list[str] | None = None, **kw)",
        "r(a=1, b)",
        "x(y=(yield))",
        "z(a, a)",
        "u(*, **kw)",
        "æ(String fil, ÆØÅ type)",
    };
    for (const char* name : names)
        addMethod(store, name);
    addMethod(store, "");
    addMethod(store, "kommentarer", "Slutter */ her, \"\"\" eller \"\"\"\" og \\",
              "C:\\mappe\\\r\n\\u000a dette er ikke kode\r\n\"\"\"\r\n*/ \\\r\n\r\nSlutt \\");
    store.addLink(makeLinkRecord("kommentarer", "les bilag"));
    store.addLink(makeLinkRecord("kommentarer", "*/ \\"));
}

// ran stays false when the program could not start, ran out of time or crashed, and exitCode tells
// something only when ran is true.
struct ToolRun {
    bool ran = false;
    int exitCode = -1;
    QString output;
};

ToolRun runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    ToolRun run;
    QProcess process;
    process.setWorkingDirectory(folder);
    // Compilers warn on standard error, so the streams are merged and an empty output means no
    // warnings either.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished gives false when the start failed or when two minutes (120000 ms) have
    // passed; the exit status tells a crash from a normal end.
    run.ran = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// The compiler each language is checked with, and where its file must go.
struct Compiler {
    QString program;
    QStringList arguments;
};
Compiler compilerFor(SkeletonLanguage language, const QString& file) {
    switch (language) {
    case SkeletonLanguage::Cpp:
        // Checks syntax and types without writing an object file; -Wall and -pedantic bring out
        // warnings, which the test counts as failures.
        return {"g++", {"-std=c++20", "-fsyntax-only", "-Wall", "-pedantic", file}};
    case SkeletonLanguage::Python:
        return {"python3", {"-m", "py_compile", file}};
    case SkeletonLanguage::Java:
        // Without -encoding, javac may read the source in the platform's own encoding. The folder
        // given to -d has to exist, so the test makes it before the run.
        return {"javac", {"-encoding", "UTF-8", "-d", "classes", file}};
    }
    return {};
}

// Java wants a public class in a file of the same name, and that name comes from the project,
// hence the store.
QString fileNameFor(const Store& store, SkeletonLanguage language) {
    switch (language) {
    case SkeletonLanguage::Cpp:
        return "skjelett.cpp";
    case SkeletonLanguage::Python:
        return "skjelett.py";
    case SkeletonLanguage::Java:
        return QString::fromStdString(javaFileName(store));
    }
    return {};
}

void writeText(const QString& path, const std::string& text) {
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

void addLanguageRows() {
    QTest::addColumn<SkeletonLanguage>("language");
    QTest::newRow("cpp") << SkeletonLanguage::Cpp;
    QTest::newRow("python") << SkeletonLanguage::Python;
    QTest::newRow("java") << SkeletonLanguage::Java;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

class SkeletonTest : public QObject {
    Q_OBJECT
private slots:
    // The real compilers take what the hostile plan gives, without a warning; no comment line
    // ends in a backslash, which would join the next line to it.
    void hostilePlanCompiles_data() { addLanguageRows(); }
    void hostilePlanCompiles() {
        QFETCH(SkeletonLanguage, language);
        Store store;
        addHostileMethods(store);
        const Compiler compiler = compilerFor(language, fileNameFor(store, language));
        if (QStandardPaths::findExecutable(compiler.program).isEmpty())
            QSKIP("the compiler is not installed");
        QTemporaryDir dir;
        const std::string text = codeSkeleton(store, language);
        writeText(dir.filePath(fileNameFor(store, language)), text);
        QDir(dir.path()).mkdir("classes");
        const ToolRun run = runTool(compiler.program, compiler.arguments, dir.path());
        QVERIFY(run.ran);
        // Any output fails the test even with exit code 0, and the failure message shows the whole
        // skeleton beside it.
        QVERIFY2(run.exitCode == 0 && run.output.isEmpty(),
                 qPrintable(run.output + "\n" + QString::fromStdString(text)));
        if (language != SkeletonLanguage::Python) // where "#" comments never go on
            QVERIFY(!contains(text, "\\\n"));
    }

    // What the function's line becomes, with what else it brings into the file.
    void functionOfName_data() {
        QTest::addColumn<SkeletonLanguage>("language");
        QTest::addColumn<QString>("name");
        // Each string is a part that must occur somewhere in the file: the function's line, a
        // header, a declared type or a note.
        QTest::addColumn<QStringList>("expected");
        const auto cpp = SkeletonLanguage::Cpp;
        const auto py = SkeletonLanguage::Python;
        const auto java = SkeletonLanguage::Java;
        // String is no type that C++ knows, so the file declares an empty struct of that name and
        // the list can stand.
        QTest::newRow("cpp call") << cpp << "lesBilag(String fil)"
                                  << QStringList{"void lesBilag(String fil) {",
                                                 "struct String {};"};
        // The list does not parse as Python, so the function gets no parameters and the list as
        // written is kept in a note.
        QTest::newRow("python call in java")
            << py << "lesBilag(String fil)" << QStringList{"def lesBilag():", "(String fil) kan"};
        QTest::newRow("java call") << java << "lesBilag(String fil)"
                                   << QStringList{"public static void lesBilag(String fil) {"};
        QTest::newRow("no parentheses")
            << java << "saldo" << QStringList{"public static void saldo() {"};
        QTest::newRow("cpp keyword") << cpp << "class" << QStringList{"void class_() {"};
        QTest::newRow("python keyword") << py << "class" << QStringList{"def class_():"};
        QTest::newRow("java restricted word") << java << "var" << QStringList{"void var_() {"};
        QTest::newRow("digit first") << java << "2fase" << QStringList{"void _2fase() {"};
        // The outer spaces go, and the two inner ones become a single underscore.
        QTest::newRow("spaces") << py << " les  bilag " << QStringList{"def les_bilag():"};
        QTest::newRow("punctuation")
            << cpp << "operator+"
            << QStringList{"void operator_() {", "Navnet i planen: operator+"};
        QTest::newRow("qualified")
            << py << "Store::sist(navn)" << QStringList{"def Store_sist(navn):"};
        // Nothing in "++" can stand in an identifier, so a fixed name takes its place.
        QTest::newRow("nothing left") << java << "++" << QStringList{"void metode() {"};
        QTest::newRow("norwegian letters")
            << cpp << "æøå(int x)" << QStringList{"void æøå(int x) {"};
        // EOF is a macro, so the preprocessor would expand a function name spelled that way.
        QTest::newRow("cpp macro name") << cpp << "EOF" << QStringList{"void EOF_f() {"};
        // C++ reserves names with two underscores in a row or with an underscore and a capital at
        // the start, so the leading pair goes and the trailing pair shrinks to one.
        QTest::newRow("cpp reserved underscores")
            << cpp << "__Init__" << QStringList{"void Init_() {"};
        // The body raises NotImplementedError, which a function of the same name in the module
        // would hide.
        QTest::newRow("python own exception")
            << py << "NotImplementedError" << QStringList{"def NotImplementedError_():"};
        QTest::newRow("no parse") << cpp << "f(int x, ,)"
                                  << QStringList{"void f() {", "Parametrene (int x, ,) kan"};
        // Each standard type brings its header, while Bilag, which no header has, gets an empty
        // struct.
        QTest::newRow("cpp standard types")
            << cpp << "g(std::vector<Bilag> b, const std::string& s = \"x\", std::size_t n = 2)"
            << QStringList{"void g(std::vector<Bilag> b, const std::string& s = \"x\", "
                           "std::size_t n = 2) {",
                           "#include <vector>", "#include <string>", "#include <cstddef>",
                           "struct Bilag {};"};
        QTest::newRow("cpp type named as Java's class")
            << cpp << "k(Plan p)" << QStringList{"struct Plan {};", "void k(Plan p) {"};
        // Without a project name the Java class is called Plan, so the parameter's type is that
        // class itself and no nested class is written: the function follows right after the class
        // line.
        QTest::newRow("java type named as its class")
            << java << "k(Plan p)"
            << QStringList{"public class Plan {\n    public static void k(Plan p) {"};
        // Nothing called y is declared in the file, so the default would not compile and the whole
        // list goes.
        QTest::newRow("cpp default of unknown name")
            << cpp << "n(int x = y)" << QStringList{"void n() {"};
        QTest::newRow("cpp wrong template arity")
            << cpp << "m(std::map<int> feil)" << QStringList{"void m() {"};
        QTest::newRow("cpp array of references")
            << cpp << "o(int& a[3])" << QStringList{"void o() {"};
        QTest::newRow("cpp sized types")
            << cpp << "t(unsigned long long a, long double b, short int c)"
            << QStringList{"void t(unsigned long long a, long double b, short int c) {"};
        QTest::newRow("cpp sizes that do not go together")
            << cpp << "t(char long a)" << QStringList{"void t() {"};
        QTest::newRow("cpp qualifiers")
            << cpp << "q(const int a, const char* const b)"
            << QStringList{"void q(const int a, const char* const b) {"};
        QTest::newRow("cpp qualifier twice")
            << cpp << "q(const int const a)" << QStringList{"void q() {"};
        // C++20 deprecates volatile parameters, and a compiler may warn about them.
        QTest::newRow("cpp volatile") << cpp << "q(volatile int a)" << QStringList{"void q() {"};
        // In C++ "and" is another spelling of &&, so it cannot name a parameter.
        QTest::newRow("cpp alternative token") << cpp << "s(int and)" << QStringList{"void s() {"};
        // A parameter's name is in scope for the ones after it, so Bilag in the second parameter
        // would mean the int and not the type.
        QTest::newRow("cpp name hiding a type")
            << cpp << "i(int Bilag, std::function<void(Bilag&)> g)" << QStringList{"void i() {"};
        // What follows the list is no part of it, as the comparison with code reads names.
        QTest::newRow("after the list")
            << cpp << "v(int x) const" << QStringList{"void v(int x) {"};
        QTest::newRow("numbered twin") << py << "main() (2)" << QStringList{"def main():"};
        // The first pair of parentheses belongs to the operator's name and the second pair is the
        // parameter list.
        QTest::newRow("call operator")
            << cpp << "operator()(int i)" << QStringList{"void operator_(int i) {"};
        QTest::newRow("unclosed list") << cpp << "f(int x" << QStringList{"void f() {"};
        QTest::newRow("python defaults and annotations")
            << py << "p(a, b: int = 3, *args, c, **kw)"
            << QStringList{"def p(a, b: int = 3, *args, c, **kw):"};
        QTest::newRow("python default before plain")
            << py << "r(a=1, b)" << QStringList{"def r():"};
        // Python evaluates a default outside the function it belongs to, and there yield is a
        // syntax error.
        QTest::newRow("python yield in default") << py << "x(y=(yield))" << QStringList{"def x():"};
        // Python normalises identifiers by NFKC, which turns the ligature U+FB01 into the two
        // letters "fi", so both parameters would have the same name.
        QTest::newRow("python names equal once normalised")
            << py << "fi(\uFB01, fi)" << QStringList{"def fi():"};
        QTest::newRow("python twice the same name") << py << "z(a, a)" << QStringList{"def z():"};
        // A bare star needs a named parameter after it, and **kw does not count as one.
        QTest::newRow("python bare star at the end")
            << py << "u(*, **kw)" << QStringList{"def u():"};
        // In a Python string \x takes exactly two hexadecimal digits, and here there is one.
        QTest::newRow("python truncated escape")
            << py << "e(s=\"\\x4\")" << QStringList{"def e():"};
        QTest::newRow("java generics imported")
            << java << "h(List<String> l, Map<String, Integer> m, int... t)"
            << QStringList{"void h(List<String> l, Map<String, Integer> m, int... t) {",
                           "import java.util.List;", "import java.util.Map;"};
        QTest::newRow("java wrong arity")
            << java << "j(Map<String> m)" << QStringList{"void j() {"};
        QTest::newRow("java own type")
            << java << "l(final Bilag b)"
            << QStringList{"void l(final Bilag b) {", "static class Bilag {}"};
        QTest::newRow("java varargs not last")
            << java << "y(int... t, int u)" << QStringList{"void y() {"};
    }
    void functionOfName() {
        QFETCH(SkeletonLanguage, language);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        Store store;
        addMethod(store, name.toStdString());
        const std::string text = codeSkeleton(store, language);
        // The parts are looked for one by one, so neither their order nor what else the file holds
        // is checked here.
        for (const QString& line : expected)
            QVERIFY2(contains(text, line.toStdString()), qPrintable(line + "\n" + text.c_str()));
    }

    // Names that come out equal get numbers; C++ and Java keep overloads that differ in their
    // number of parameters; a C++ function does not take the name of a type it would hide.
    void equalNamesGetNumbers_data() {
        QTest::addColumn<SkeletonLanguage>("language");
        QTest::addColumn<QStringList>("functions");
        // "f(int x)" and "f(int x, int y)" can be overloads, but "f(int z)" has as many parameters
        // as the first and becomes f_2. The type in "g(Bilag b)" takes the name Bilag, so the
        // function becomes Bilag_2. The second "class" is class_2 and not class__2: the number
        // replaces the lone underscore.
        QTest::newRow("cpp") << SkeletonLanguage::Cpp
                             << QStringList{"void les_bilag() {",     "void les_bilag_2() {",
                                            "void les_bilag_3() {",   "void f(int x) {",
                                            "void f(int x, int y) {", "void f_2(int z) {",
                                            "void Bilag_2() {",       "void class_() {",
                                            "void class_2() {"};
        // A later def replaces an earlier one of the same name whatever its parameters, so all
        // three f need names of their own. The lists with int are no Python and go, which leaves
        // Bilag undeclared as a type and free for the function.
        QTest::newRow("python") << SkeletonLanguage::Python
                                << QStringList{"def les_bilag():",   "def les_bilag_2():",
                                               "def les_bilag_3():", "def f(x):",
                                               "def f_2():",         "def f_3():",
                                               "def Bilag():",       "def class_2():"};
        // Java keeps method names and type names apart, so the function Bilag can stand beside the
        // class Bilag.
        QTest::newRow("java") << SkeletonLanguage::Java
                              << QStringList{"void les_bilag() {",     "void les_bilag_2() {",
                                             "void les_bilag_3() {",   "void f(int x) {",
                                             "void f(int x, int y) {", "void f_2(int z) {",
                                             "void Bilag() {",         "void class_2() {"};
    }
    void equalNamesGetNumbers() {
        QFETCH(SkeletonLanguage, language);
        QFETCH(QStringList, functions);
        Store store;
        for (const char* name :
             {"les bilag", "les_bilag", "les-bilag", "f(int x)", "f(int x, int y)", "f(int z)",
              "Bilag", "g(Bilag b)", "class", "class"})
            addMethod(store, name);
        // Index 3 is "f(int x)", the fourth name added; with "f(x)" in its place one of the three
        // keeps its parameter in Python.
        if (language == SkeletonLanguage::Python) // "(int x)" is no Python
            store.itemList.replace(3, makeItemRecord({"0", "0", "f(x)", "", "0", "0"}));
        const std::string text = codeSkeleton(store, language);
        for (const QString& function : functions)
            QVERIFY2(contains(text, function.toStdString()),
                     qPrintable(function + "\n" + text.c_str()));
    }

    // The summary and the uses (each once, in link order, only methods the plan has) form the
    // doc comment; the procedure stands as comments in the body, which fails loudly.
    void commentsInTheLanguagesForm_data() {
        QTest::addColumn<SkeletonLanguage>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cpp") << SkeletonLanguage::Cpp
                             << "/// Leser bilag. Fra fil.\n///\n/// Bruker: b, c\n"
                                "void a() {\n    // Åpne filen.\n    //\n    // Les linjene.\n"
                                "    throw ::std::logic_error(\"Ikke skrevet ennå: a\");\n}\n";
        QTest::newRow("python")
            << SkeletonLanguage::Python
            << "def a():\n    \"\"\"Leser bilag. Fra fil.\n\n    Bruker: b, c\n    \"\"\"\n"
               "    # Åpne filen.\n    #\n    # Les linjene.\n"
               "    raise NotImplementedError(\"Ikke skrevet ennå: a\")\n";
        QTest::newRow("java") << SkeletonLanguage::Java
                              << "    /**\n     * Leser bilag. Fra fil.\n     *\n"
                                 "     * Bruker: b, c\n     */\n    public static void a() {\n"
                                 "        // Åpne filen.\n        //\n        // Les linjene.\n"
                                 "        throw new UnsupportedOperationException(\"Ikke skrevet "
                                 "ennå: a\");\n    }\n";
    }
    void commentsInTheLanguagesForm() {
        QFETCH(SkeletonLanguage, language);
        QFETCH(QString, expected);
        Store store;
        // The blank line in the procedure becomes a bare comment mark, and the line end after the
        // last sentence adds no further line. Both sentences of the summary are expected, not just
        // the first.
        addMethod(store, "a", "Leser bilag. Fra fil.", "Åpne filen.\r\n\r\nLes linjene.\r\n");
        addMethod(store, "b");
        addMethod(store, "c");
        // Five links give "Bruker: b, c": the second b and the second c are repeats, and "borte"
        // is no method of the plan.
        for (const char* used : {"b", "c", "b", "borte", "c"})
            store.addLink(makeLinkRecord("a", used));
        const std::string text = codeSkeleton(store, language);
        QVERIFY2(contains(text, expected.toStdString()), text.c_str());
    }

    // Python reads the docstring back as the plan wrote it, quotes and backslashes included.
    void docstringReadsBackAsWritten() {
        if (QStandardPaths::findExecutable("python3").isEmpty())
            QSKIP("python3 is not installed");
        // Copied unescaped, \N{x} would be read as a named character, the quotes would end the
        // docstring, and the last backslash would join with what follows it.
        const std::string summary = "a \\ b \\N{x} \"\"\" c \"\"\"\" d \\";
        Store store;
        addMethod(store, "f", summary);
        QTemporaryDir dir;
        writeText(dir.filePath("skjelett.py"), codeSkeleton(store, SkeletonLanguage::Python));
        // With -c Python looks for modules in the working folder, so the import finds skjelett.py
        // there. Writing the encoded bytes keeps the terminal's encoding out of it, and the first
        // line is enough because the summary has no line break.
        const ToolRun run = runTool("python3",
                                    {"-c", "import sys, skjelett; sys.stdout.buffer.write("
                                           "skjelett.f.__doc__.splitlines()[0].encode())"},
                                    dir.path());
        QVERIFY(run.ran);
        QCOMPARE(run.output.toStdString(), summary);
    }

    // The same plan gives the same bytes, UTF-8 with LF only, whichever language.
    void sameBytesEveryTime_data() { addLanguageRows(); }
    void sameBytesEveryTime() {
        QFETCH(SkeletonLanguage, language);
        Store first, second;
        addHostileMethods(first);
        addHostileMethods(second);
        const std::string text = codeSkeleton(first, language);
        QCOMPARE(codeSkeleton(second, language), text);
        QVERIFY(!contains(text, "\r"));
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The decoding happens in this assignment, so hasError has an answer only after it.
        const QString decoded = decoder(QByteArray::fromStdString(text));
        QVERIFY(!decoder.hasError());
        QVERIFY(decoded.contains(QStringLiteral("æøå")));
    }

    void javaClassNamedAfterProject_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("className");
        QTest::newRow("no name") << ""
                                 << "Plan";
        QTest::newRow("spaces") << "Min plan 2"
                                << "Min_plan_2";
        QTest::newRow("keyword") << "class"
                                 << "class_";
        // The method added by the test takes a List, and a class of that name would hide the
        // imported one.
        QTest::newRow("a type it would hide") << "List"
                                              << "List_";
        QTest::newRow("nothing usable") << "«»"
                                        << "Plan";
    }
    void javaClassNamedAfterProject() {
        QFETCH(QString, project);
        QFETCH(QString, className);
        Store store;
        store.projectName = project.toStdString();
        addMethod(store, "f(List<Bilag> b)");
        // The name given on its own and the name in the class line must agree, since the file is
        // named after the class.
        QCOMPARE(QString::fromStdString(javaClassName(store)), className);
        QVERIFY(contains(codeSkeleton(store, SkeletonLanguage::Java),
                         "public class " + className.toStdString() + " {"));
    }

    // The type chosen names the language unless the file's ending names one; a Java file not
    // named after its class is written all the same, and the user told.
    void savedInTheChosenLanguage_data() {
        // Counts from 0 in the order of the dialog's filter: C++, Python, Java.
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("messages");
        QTest::newRow("cpp") << 0 << "a.cpp"
                             << "#include <stdexcept>" << 0;
        QTest::newRow("python") << 1 << "a.py"
                                << "from __future__ import annotations" << 0;
        QTest::newRow("java") << 2 << "Plan.java"
                              << "public class Plan {" << 0;
        // Java is the type chosen, yet the ending, read without regard to case, makes it Python.
        QTest::newRow("ending wins") << 2 << "a.PY"
                                     << "from __future__ import annotations" << 0;
        // The test reads back the very path it chose, so no ending may be added to it.
        QTest::newRow("no ending") << 1 << "skjelett"
                                   << "from __future__ import annotations" << 0;
        // The project has no name, so the class is Plan and the message has to mention Plan.java.
        QTest::newRow("java misnamed") << 2 << "a.java"
                                       << "public class Plan {" << 1;
    }
    void savedInTheChosenLanguage() {
        QFETCH(int, typeIndex);
        QFETCH(QString, fileName);
        QFETCH(QString, marker);
        QFETCH(int, messages);
        test::TestApp t;
        addMethod(t.app->store, "f");
        const std::string path = t.folder() + fileName.toStdString();
        t.toolkit.saveChoices.push_back(path);
        t.toolkit.saveTypeChoices.push_back(typeIndex);
        saveCodeSkeleton(*t.app);
        QCOMPARE(t.toolkit.saveDialogs.size(), size_t(1));
        QCOMPARE(t.toolkit.saveDialogs[0].filter,
                 std::string("C++-kilde (*.cpp)|*.cpp|Python-kilde "
                             "(*.py)|*.py|Java-kilde (*.java)|*.java"));
        QVERIFY(contains(test::readBytes(path), marker.toStdString()));
        QCOMPARE(t.toolkit.messages.size(), size_t(messages));
        if (messages)
            QVERIFY(contains(t.toolkit.messages[0].text, "Plan.java"));
    }

    // Nothing is written when the plan has no methods (cells without a name are none) or the
    // dialog is cancelled; a file that
    // cannot be replaced is named with the reason and keeps its bytes.
    void nothingWrittenWhenItCannotBe() {
        // Both names are blank, so there is nothing to write: the user gets a message and the save
        // dialog never opens.
        test::TestApp t;
        addMethod(t.app->store, "");
        addMethod(t.app->store, " \t ");
        saveCodeSkeleton(*t.app);
        QCOMPARE(t.toolkit.messages.size(), size_t(1));
        QCOMPARE(t.toolkit.messages[0].icon, MessageIcon::Exclamation);
        QVERIFY(t.toolkit.saveDialogs.empty());

        // With a real method in the plan the dialog does open; cancelling it adds no message and
        // leaves no file.
        addMethod(t.app->store, "f");
        t.toolkit.saveChoices.push_back(std::nullopt);
        saveCodeSkeleton(*t.app);
        QCOMPARE(t.toolkit.saveDialogs.size(), size_t(1));
        QCOMPARE(t.toolkit.messages.size(), size_t(1));
        QCOMPARE(QDir(QString::fromStdString(t.folder())).entryList({"*.cpp"}).size(), 0);

        const std::string path = t.folder() + "gammel.cpp";
        // The old text has to be written before the mode 0444 takes the write permission away.
        writeText(QString::fromStdString(path), "gammel");
        ::chmod(path.c_str(), 0444);
        t.toolkit.saveChoices.push_back(path);
        saveCodeSkeleton(*t.app);
        QCOMPARE(t.toolkit.messages.size(), size_t(2));
        QCOMPARE(t.toolkit.messages[1].icon, MessageIcon::Critical);
        QVERIFY(contains(t.toolkit.messages[1].text, path));
        QCOMPARE(test::readBytes(path), std::string("gammel"));
    }
};

VIRLO_TEST(SkeletonTest)
#include "skeleton_test.moc"
