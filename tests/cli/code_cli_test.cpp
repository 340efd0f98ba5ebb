// virlo-export's skeletons and comparisons and virlo-import run as programs: their files against
// the library's of the same plan and code, their refusals, and the plan carried into code and
// back, and the program's own code with a function taken out of it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "code/codecomparison.h"
#include "code/codereader.h"
#include "code/planfromcode.h"
#include "code/skeleton.h"
#include "core/codec.h"
#include "core/cp1252.h"
#include "files/projectfile.h"
#include "support/guiapp.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

// Lets the vector be a column of test data, for addColumn and QFETCH. The macro specialises a Qt
// template and so has to stand outside the namespaces.
Q_DECLARE_METATYPE(std::vector<virlo::CodeLanguage>)

namespace {

// What a run left behind. The output stays raw bytes, because it is compared byte for byte with
// what the library makes; the messages are decoded from UTF-8, because they are searched for
// Norwegian text.
struct Run {
    // No test expects -1, so a run without a proper exit code cannot pass for a success or for a
    // refusal.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// One of the tools run in folder, standard input given input.
Run runTool(const char* program, const QStringList& args, const QString& folder,
            const QByteArray& input = {}) {
    // The process belongs to this call: it is started, fed, waited for and read here, and the
    // caller gets plain values.
    QProcess p;
    p.setWorkingDirectory(folder);
    // Without it Qt warns on every start.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.write(input);
    // Closing the channel gives the tool its end of input. A tool told to read the plan from "-"
    // would otherwise go on waiting for more.
    p.closeWriteChannel();
    // Up to four minutes, since the drift test has the tools read the program's whole source.
    p.waitForFinished(240000);
    Run r;
    // After a crash the exit code means nothing, so -1 stands in for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Run runExporter(const QStringList& args, const QString& folder, const QByteArray& input = {}) {
    return runTool(VIRLO_EXPORT_PATH, args, folder, input);
}

Run runImporter(const QStringList& args, const QString& folder) {
    return runTool(VIRLO_IMPORT_PATH, args, folder);
}

// Qt's own warnings begin with the name of the class that gives them.
bool hasQtWarning(const QString& err) {
    // Multiline matching lets ^ meet the start of any line, not just of the whole text. "QProcess:
    // ..." and "QFile::open: ..." match; "virlo-import: ..." does not, as it has no capital Q
    // first.
    static const QRegularExpression warning(QStringLiteral("^Q[A-Za-z]+(::\\w+)*: "),
                                            QRegularExpression::MultilineOption);
    return err.contains(warning);
}

// A file that is missing or cannot be opened gives empty bytes, the same as an empty file. Tests
// that compare with it therefore need an expected text known not to be empty.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folders on the way, so a caller can name "code/konto.c" before "code" exists. An
// existing file is replaced whole.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A short write would leave a cut plan or source behind and make a later failure hard to
    // understand, so the byte count is checked here.
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray fixture(const std::string& name) {
    return contents(QString::fromStdString(test::testDataPath(name)));
}

// The round trip has a plan for each skeleton language, because names and parameters are written
// differently in them.
QByteArray roundTripPlan(const QString& language) {
    return fixture("code/plans/roundtrip-" + language.toStdString() + ".vlp");
}

// A small program in three languages: a doc comment, a docstring, a call inside a file, a
// method defined outside its class in a namespace.
void writeBank(const QString& folder) {
    // The call from uttak to innskudd gives the imported plan a link. With C, Python and C++ in
    // the folder, --lang c,python must leave one file out and --lang java must find none.
    writeFile(folder + "/konto.c", "/* Legger inn et beløp. Resten er detaljer. */\n"
                                   "int innskudd(int saldo, int belop) { return saldo + belop; }\n"
                                   "\n"
                                   "int uttak(int saldo, int belop) {\n"
                                   "    return innskudd(saldo, -belop);\n"
                                   "}\n");
    writeFile(folder + "/rente.py", "def rente(saldo):\n"
                                    "    \"\"\"Årets rente. Regnet enkelt.\"\"\"\n"
                                    "    return saldo * 0.02\n"
                                    "\n"
                                    "def aarsslutt(saldo):\n"
                                    "    return saldo + rente(saldo)\n");
    writeFile(folder + "/rapport.cpp", "namespace bank {\n"
                                       "struct Rapport {\n"
                                       "    void skriv(int saldo);\n"
                                       "};\n"
                                       "void Rapport::skriv(int saldo) { (void)saldo; }\n"
                                       "} // namespace bank\n");
}

// The folder as the code layer takes it.
std::string folderOf(const QString& path) {
    // Absolute and with one slash at the end: "bank", "bank/" and "../bank" come out alike, so the
    // form a caller writes does not reach the comparison.
    return QDir(path).absolutePath().toStdString() + "/";
}

// An empty list of languages means all of them. A folder that cannot be read gives an empty tree
// instead of an error, so callers check that definitions or differences were found.
CodeTree readTree(const QString& folder, const std::vector<CodeLanguage>& languages = {}) {
    CodeReadOptions options;
    options.languages = languages;
    std::optional<CodeTree> tree = readCodeTree(folderOf(folder), options);
    return tree ? std::move(*tree) : CodeTree{};
}

// One line for each entry, with its file and line number, and an empty string for an empty list.
QString listed(const char* what, const std::vector<ComparisonEntry>& entries) {
    QString text;
    for (const ComparisonEntry& e : entries)
        text += QString("\n  %1: %2 %3 %4:%5")
                    .arg(what, QString::fromStdString(e.name), QString::fromStdString(e.detail),
                         QString::fromStdString(e.file))
                    .arg(e.line);
    return text;
}

// Joins the five kinds of difference into the message of a failed check, so the failure shows what
// differed and not just that something did.
QString everyDifference(const CodeComparison& c) {
    return listed("mangler", c.missingDefinitions) +
           listed("ikke planlagt", c.unplannedDefinitions) + listed("ubrukt", c.unmadeUses) +
           listed("kall", c.unplannedCalls) + listed("parametre", c.differingParameters);
}

// Each method's summary by its name's last part before the parentheses ("saldo" of
// "Regnskap.saldo()"), or only its first sentence.
QMap<QString, QString> summariesByName(const Store& store, bool firstSentence = false) {
    // Greedy, so it takes everything up to the last "::" or dot: "bank::Rapport::skriv" becomes
    // "skriv".
    static const QRegularExpression qualifier(QStringLiteral("^.*(::|\\.)"));
    // Removes from the first blank that follows a full stop: "Legger inn et beløp. Resten er
    // detaljer." becomes "Legger inn et beløp." and keeps its stop.
    static const QRegularExpression laterSentences(QStringLiteral("(?<=\\.)\\s.*$"));
    QMap<QString, QString> summaries;
    for (int i = 0; i < store.itemList.count(); ++i) {
        const std::string& record = store.itemList.line(i);
        QString name = QString::fromStdString(getTagValue(record, "methodName"));
        // The parameters go first, because a dot or "::" in a parameter's type would otherwise be
        // taken for the method's qualifier. A name without parentheses is kept whole, as left()
        // returns all of the string for -1.
        name = name.left(name.indexOf('(')).remove(qualifier);
        QString summary = QString::fromStdString(getTagValue(record, "shortDescription"));
        // Methods with the same last part share a key, and the later one replaces the earlier; the
        // map alone does not show how many methods there were.
        summaries[name] = firstSentence ? summary.remove(laterSentences) : summary;
    }
    return summaries;
}

// Every file under from, in the same places under to.
void copyTree(const QString& from, const QString& to) {
    // Names of hidden files are asked for too, which the iterator would otherwise pass over.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path below from is kept: "cli/screenless.cpp" under the source ends up as
        // "cli/screenless.cpp" under the copy.
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        // QFile::copy does not replace a file, so the target folder must not hold these files
        // already.
        QVERIFY(QFile::copy(path, target));
    }
}

// The skeleton file's name: a public Java class must stand in a file named after it.
QString skeletonFileName(const QString& language, const QByteArray& skeleton) {
    if (language == "cpp")
        return "skjelett.cpp";
    if (language == "python")
        return "skjelett.py";
    // The name ends at a blank, "{" or "<": "public final class Regnskap<T> {" gives "Regnskap".
    // The first match is enough, since Java allows one public top-level class in a file.
    static const QRegularExpression publicClass(QStringLiteral("public\\s+(?:final\\s+)?class\\s+"
                                                               "([^\\s{<]+)"));
    const QRegularExpressionMatch match = publicClass.match(QString::fromUtf8(skeleton));
    // Without a public class Java lets the file have any name, so a fixed one will do.
    return (match.hasMatch() ? match.captured(1) : QStringLiteral("Skjelett")) + ".java";
}

// The compiler's complaints about the source at path; empty when it takes it.
QString compilerComplaints(const QString& language, const QString& path, const QString& work) {
    // None of the commands makes a program to run: g++ stops after checking the source, Python
    // compiles it to bytecode and javac puts its classes in the work folder. The encoding is given
    // to javac because its default can depend on the system, and the skeletons hold Norwegian
    // letters.
    QStringList command;
    if (language == "cpp")
        command = {"g++", "-std=c++20", "-fsyntax-only", path};
    else if (language == "python")
        command = {"python3", "-m", "py_compile", path};
    else
        command = {"javac", "-encoding", "UTF-8", "-d", work + "/klasser", path};
    QProcess p;
    p.setWorkingDirectory(work);
    // The list is passed by reference, so takeFirst() has removed the program's name by the time
    // start() reads the arguments, whichever of the two is evaluated first.
    p.start(command.takeFirst(), command);
    // Also false when the program could not be started, so that is reported as a complaint and not
    // taken for a clean compilation.
    if (!p.waitForFinished(120000))
        return "did not finish";
    // The exit code decides: warnings alone are no complaint.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
}

// Must name the same programs as the commands in compilerComplaints, since skeletonCompiles skips
// a language by looking for this one.
const char* compilerOf(const QString& language) {
    return language == "cpp" ? "g++" : language == "python" ? "python3" : "javac";
}

// A plan in a folder of its own, and the program that opened it from its command line.
struct Plan {
    // The file has to be written before the program is made, as the program opens it while
    // starting.
    explicit Plan(const QByteArray& text) {
        writeFile(path("plan.vlp"), text);
        gui = std::make_unique<test::GuiApp>(path("plan.vlp").toStdString());
    }
    // Paths for the test's own reading and writing; the tools run in the same folder and are given
    // the bare names.
    QString path(const QString& name) const { return dir.filePath(name); }
    App& app() { return *gui->app; }
    // Declared before gui, so the folder exists when the constructor writes into it and is removed
    // only after the program has been destroyed.
    QTemporaryDir dir;
    std::unique_ptr<test::GuiApp> gui;
};

// Cut out of the copy of the program's code in the drift test: a small function that calls no
// function of the program and that no function of it calls, so the plan's links stay the code's.
constexpr char kDeletedFile[] = "cli/screenless.cpp";
// Has to match the source to the last blank and line break, as it is searched for as plain bytes.
// When the function in the program is edited, this text must be edited with it.
constexpr char kDeletedFunction[] =
    "void keepOnlyFatalQtMessages(QtMsgType type, const QMessageLogContext&, const QString& "
    "text) {\n"
    "    if (type == QtFatalMsg)\n"
    "        std::cerr << text.toLocal8Bit().constData() << '\\n';\n"
    "}\n";
// Only the beginning of the planned name, which is compared with starts_with, so whatever follows
// the function's name there does not matter.
constexpr char kDeletedMethod[] = "keepOnlyFatalQtMessages";

} // namespace

class CodeCliTest : public QObject {
    Q_OBJECT
private slots:
    // Each refusal says why in Norwegian, under the tool's name, and writes nothing at all.
    void refusalsSayWhyAndWriteNothing_data() {
        // Picks the tool: true runs virlo-import, false virlo-export. It is the first column, and
        // the two lambdas below fill it in.
        QTest::addColumn<bool>("import");
        QTest::addColumn<QStringList>("args");
        // 2 is for a command line that cannot be carried out as written, 1 for a folder, plan or
        // target that turns out to be missing, unusable or empty when the tool gets to it.
        QTest::addColumn<int>("exitCode");
        // Part of the message, not all of it. It is picked to show that the refusal is about this
        // mistake and not some other one.
        QTest::addColumn<QString>("said");
        // Returns the row after the first value, so the caller's << goes on with the arguments,
        // the exit code and the text.
        auto exporter = [](const char* name) -> QTestData& { return QTest::newRow(name) << false; };
        auto importer = [](const char* name) -> QTestData& { return QTest::newRow(name) << true; };
        exporter("--skeleton rust") << QStringList{"--skeleton", "rust", "-o", "x.rs", "plan.vlp"}
                                    << 2 << "'rust': bruk cpp, python eller java";
        exporter("--skeleton without -o")
            << QStringList{"--skeleton", "cpp", "--text", "o.txt", "plan.vlp"} << 2
            << "--skeleton skriver til filen -o oppgir";
        // The option comes last on the line, so nothing is left to be its value. The rows for
        // --compare, --lang and -o without a value work the same way.
        exporter("--skeleton without a language")
            << QStringList{"-o", "x.cpp", "plan.vlp", "--skeleton"} << 2 << "--skeleton mangler";
        exporter("--skeleton with -f")
            << QStringList{"--skeleton", "cpp", "-f", "txt", "-o", "x.cpp", "plan.vlp"} << 2
            << "-f txt gjelder ikke kodeskjelettet";
        exporter("--skeleton with --compare")
            << QStringList{"--skeleton", "cpp", "--compare", "code", "-o", "x.txt", "plan.vlp"} << 2
            << "kan ikke brukes sammen";
        exporter("--compare to a picture")
            << QStringList{"--compare", "code", "-o", "r.png", "plan.vlp"} << 2
            << "'r.png' endelsen .txt, .html eller .htm";
        exporter("--compare with -f pdf")
            << QStringList{"--compare", "code", "-f", "pdf", "-o", "r.txt", "plan.vlp"} << 2
            << "-f pdf gjelder ikke";
        // Standard output has no file ending to tell text from a page, so the format has to be
        // given.
        exporter("--compare to standard output without -f")
            << QStringList{"--compare", "code", "-o", "-", "plan.vlp"} << 2 << "-f txt";
        exporter("--compare without a folder")
            << QStringList{"-o", "r.txt", "plan.vlp", "--compare"} << 2 << "--compare mangler";
        exporter("--compare with a missing folder")
            << QStringList{"--compare", "none", "-o", "r.txt", "plan.vlp"} << 1 << "/none/» finnes ikke";
        // The plan's text could be written without the folder, but a refused run must leave s.txt
        // unwritten as well.
        exporter("--compare with a missing folder beside a text")
            << QStringList{"--compare", "none", "-o", "r.txt", "--text", "s.txt", "plan.vlp"} << 1
            << "/none/» finnes ikke";
        exporter("--compare with a folder without code")
            << QStringList{"--compare", "empty", "-o", "r.html", "plan.vlp"} << 1
            << "'empty' har ingen kildefiler";
        // The output is the plan being read. Writing it would destroy the plan, which the test
        // finds by comparing the plan's bytes afterwards.
        exporter("skeleton over the plan")
            << QStringList{"--skeleton", "java", "-o", "plan.vlp", "plan.vlp"} << 2
            << "'plan.vlp' (--skeleton)";
        exporter("comparison and text in one file")
            << QStringList{"--compare", "code", "-o", "r.txt", "--text", "r.txt", "plan.vlp"} << 2
            << "'r.txt'";
        exporter("skeleton into a missing folder")
            << QStringList{"--skeleton", "python", "-o", "nofolder/x.py", "plan.vlp"} << 1
            << "nofolder/x.py";
        exporter("skeleton of a missing plan")
            << QStringList{"--skeleton", "python", "-o", "x.py", "none.vlp"} << 1 << "finnes ikke";

        importer("nothing") << QStringList{} << 2 << "Ingen mappe";
        importer("no -o") << QStringList{"code"} << 2 << "-o PLAN.vlp";
        importer("-o without a file") << QStringList{"code", "-o"} << 2 << "-o mangler";
        importer("-o to standard output") << QStringList{"code", "-o", "-"} << 2 << "standard ut";
        importer("--lang rust") << QStringList{"--lang", "rust", "code", "-o", "p.vlp"} << 2
                                << "'rust': bruk c, cpp, python eller java";
        // The empty name between the two commas is refused, not passed over, even though c and cpp
        // are good names.
        importer("--lang with an empty name")
            << QStringList{"--lang=c,,cpp", "code", "-o", "p.vlp"} << 2 << "Ugyldig språk ''";
        importer("--lang without a value")
            << QStringList{"code", "-o", "p.vlp", "--lang"} << 2 << "--lang mangler";
        importer("unknown option")
            << QStringList{"--depth", "2", "code", "-o", "p.vlp"} << 2 << "Ukjent valg '--depth'";
        importer("two folders") << QStringList{"code", "code", "-o", "p.vlp"} << 2 << "én mappe";
        importer("missing folder") << QStringList{"none", "-o", "p.vlp"} << 1 << "/none/» finnes ikke";
        importer("a file for a folder")
            << QStringList{"plan.vlp", "-o", "p.vlp"} << 1 << "/plan.vlp/» er ikke en mappe";
        importer("folder without code")
            << QStringList{"empty", "-o", "p.vlp"} << 1 << "ingen kildefiler";
        // The folder does hold code, but in C, Python and C++, so with Java alone asked for the
        // importer finds none.
        importer("no code in the languages asked for")
            << QStringList{"--lang", "java", "code", "-o", "p.vlp"} << 1 << "ingen kildefiler";
        importer("plan into a missing folder")
            << QStringList{"code", "-o", "nofolder/p.vlp"} << 1 << "nofolder/p.vlp";
        importer("plan over a folder") << QStringList{"code", "-o", "empty"} << 1 << "'empty'";
        importer("plan over a read-only plan")
            << QStringList{"code", "-o", "readonly.vlp"} << 1 << "'readonly.vlp'";
    }
    void refusalsSayWhyAndWriteNothing() {
        QFETCH(bool, import);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QByteArray plan = roundTripPlan("python");
        writeFile(dir.filePath("plan.vlp"), plan);
        writeFile(dir.filePath("readonly.vlp"), plan);
        // The owner may read the file but not write it. Its bytes are compared after the run, as a
        // replaced file would have the same name in the listing.
        QVERIFY(QFile::setPermissions(dir.filePath("readonly.vlp"), QFile::ReadOwner));
        writeBank(dir.filePath("code"));
        QVERIFY(QDir(dir.path()).mkdir("empty"));
        // Folders are listed along with files, so a folder made by a refused run would show as
        // well.
        QDirIterator everything(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
        QStringList before;
        while (everything.hasNext())
            before << everything.next();
        // The iterator promises no order, so both lists are sorted before they are compared.
        before.sort();

        const Run r = import ? runImporter(args, dir.path()) : runExporter(args, dir.path());
        QCOMPARE(r.exitCode, exitCode);
        const QString tool = import ? "virlo-import: " : "virlo-export: ";
        // The message has to begin with the tool's name, so nothing else may come before it on
        // standard error.
        QVERIFY2(r.err.startsWith(tool) && r.err.contains(said), qPrintable(r.err));
        QVERIFY2(!hasQtWarning(r.err), qPrintable(r.err));
        // The listings compare names only; these two checks cover the contents of files that could
        // have been written over.
        QCOMPARE(contents(dir.filePath("plan.vlp")), plan);
        QCOMPARE(contents(dir.filePath("readonly.vlp")), plan);
        QDirIterator after(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        QStringList left;
        while (after.hasNext())
            left << after.next();
        left.sort();
        QCOMPARE(left, before);
    }

    // Help and version are asked for and not errors, so they go to standard output with exit code
    // 0.
    void importHelpAndVersion() {
        QTemporaryDir dir;
        const Run help = runImporter({"--help"}, dir.path());
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("--lang") && help.out.contains("-o"));
        const Run version = runImporter({"-V"}, dir.path());
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.contains("virlo-import 0.1"));
        QVERIFY(runExporter({"--help"}, dir.path()).out.contains("--skeleton cpp|python|java"));
    }

    // The importer's plan is the program's: the same bytes as the code put in a plan and saved,
    // its counts on standard error; a plan it replaces is kept beside it, as a save keeps it.
    void importWritesTheProgramsPlan_data() {
        // The folder the tool runs in, below the temporary one; empty means the temporary folder
        // itself. The arguments are relative to it.
        QTest::addColumn<QString>("runIn");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<std::vector<CodeLanguage>>("languages");
        QTest::newRow("every language")
            << "" << QStringList{"bank", "-o", "plan.vlp"} << std::vector<CodeLanguage>{};
        // Leaves out rapport.cpp. The expected plan is made with the same two languages, so a C++
        // method in the tool's plan would be a difference.
        QTest::newRow("--lang c,python")
            << "" << QStringList{"--lang", "c,python", "bank", "-o", "plan.vlp"}
            << std::vector<CodeLanguage>{CodeLanguage::C, CodeLanguage::Python};
        // Language names count in any case, --output is the long form of -o, and the slash after
        // the folder must not leave the plan without its name.
        QTest::newRow("--lang=CPP") << "" << QStringList{"--lang=CPP", "--output=plan.vlp", "bank/"}
                                    << std::vector<CodeLanguage>{CodeLanguage::Cpp};
        // The plan is named after the folder, also when it is given as "." or through "..".
        QTest::newRow("the working folder")
            << "bank" << QStringList{"-o", "../plan.vlp", "."} << std::vector<CodeLanguage>{};
        // "--" ends the options, so what follows is taken as the folder. The name must be "bank"
        // here too, not "..".
        QTest::newRow("a folder through ..")
            << "bank" << QStringList{"-o", "../plan.vlp", "--", "../bank"}
            << std::vector<CodeLanguage>{};
    }
    void importWritesTheProgramsPlan() {
        QFETCH(QString, runIn);
        QFETCH(QStringList, args);
        QFETCH(std::vector<CodeLanguage>, languages);
        QTemporaryDir dir;
        writeBank(dir.filePath("bank"));
        // Not a plan at all, which shows that the importer replaces the file without having to
        // read it. These bytes must turn up in "plan.vlp~".
        writeFile(dir.filePath("plan.vlp"), "gammel plan");

        const Run r = runImporter(args, dir.filePath(runIn));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(contents(dir.filePath("plan.vlp~")), QByteArray("gammel plan"));

        test::GuiApp gui;
        const CodeTree tree = readTree(dir.filePath("bank"), languages);
        // Two empty plans would be equal, so the comparison below means something only when code
        // was found.
        QVERIFY(!tree.definitions.empty());
        const ImportReport report = putCodeTreeInPlan(*gui.app, tree);
        QCOMPARE(gui.app->store.projectName, std::string("bank"));
        // The whole of standard error is compared, so a stray warning or an extra line fails the
        // test too.
        QCOMPARE(r.err, QString::fromStdString(importReportText(report)));
        // projectFileText gives the text as the program holds it. The file is in code page 1252,
        // so the text is encoded before the bytes are compared.
        QCOMPARE(contents(dir.filePath("plan.vlp")),
                 QByteArray::fromStdString(encodeCp1252(projectFileText(*gui.app))));
    }

    // The skeleton is the library's of the plan as the program loads it, from a file or from
    // standard input, to a file or to standard output, the same bytes every time.
    void skeletonIsTheLibrarysOfThePlan_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("cpp") << "cpp";
        QTest::newRow("python") << "python";
        QTest::newRow("java") << "java";
    }
    void skeletonIsTheLibrarysOfThePlan() {
        QFETCH(QString, language);
        Plan plan(fixture("exports.vlp"));
        // The language is dereferenced unchecked, so a row in the data above must carry a name
        // that skeletonLanguageNamed knows.
        const QByteArray expected = QByteArray::fromStdString(
            codeSkeleton(plan.app().store, *skeletonLanguageNamed(language.toStdString())));
        // A missing output file reads as empty bytes and would match an empty skeleton, so this
        // has to hold before the comparisons below.
        QVERIFY(!expected.isEmpty());
        QVERIFY(!expected.contains('\r'));

        const Run toFile =
            runExporter({"--skeleton", language, "-o", "a.src", "plan.vlp"}, plan.dir.path());
        QVERIFY2(toFile.exitCode == 0, qPrintable(toFile.err));
        QCOMPARE(contents(plan.path("a.src")), expected);
        // The first "-" sends the skeleton to standard output and the second reads the plan from
        // standard input. The language is given in capitals and with "=", and none of this may
        // change a byte.
        const Run piped = runExporter({"--skeleton=" + language.toUpper(), "-o", "-", "-"},
                                      plan.dir.path(), contents(plan.path("plan.vlp")));
        QVERIFY2(piped.exitCode == 0, qPrintable(piped.err));
        QCOMPARE(piped.out, expected);
    }

    // What the skeleton writes compiles, in every language, the hostile names of the export
    // plan (markup, Norwegian letters, a self-link, duplicates) included.
    void skeletonCompiles_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("planText");
        // Three plans in three languages make nine rows; the plan's text is a column, so the test
        // itself need not know which plan it has.
        for (const char* language : {"cpp", "python", "java"}) {
            QTest::addRow("%s round trip", language) << language << roundTripPlan(language);
            QTest::addRow("%s exports", language) << language << fixture("exports.vlp");
            QTest::addRow("%s demo", language) << language << fixture("demo.vlp");
        }
    }
    void skeletonCompiles() {
        QFETCH(QString, language);
        QFETCH(QByteArray, planText);
        // A machine without the compiler skips the row instead of failing it; what the skeleton
        // holds is still compared in the test above.
        if (QStandardPaths::findExecutable(compilerOf(language)).isEmpty())
            QSKIP("no compiler for the language");
        QTemporaryDir dir;
        writeFile(dir.filePath("plan.vlp"), planText);
        // Written to standard output because the file's name depends on the text: for Java it is
        // the public class inside it.
        const Run r = runExporter({"--skeleton", language, "-o", "-", "plan.vlp"}, dir.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString source = dir.filePath(skeletonFileName(language, r.out));
        writeFile(source, r.out);
        const QString complaints = compilerComplaints(language, source, dir.path());
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints + "\n" + QString::fromUtf8(r.out)));
    }

    // The comparison is the library's report of the plan and the code, as text and as the
    // page in the plan's font and colours, written in the same run as the plan's own text.
    void comparisonIsTheLibrarysReport() {
        // The plan and the bank code have nothing to do with each other, so the report has entries
        // for planned methods that are missing as well as for code that is not planned.
        Plan plan(roundTripPlan("python"));
        writeBank(plan.path("bank"));
        // One run writes two reports and the plan's text. The format follows the file's ending,
        // and ".HTM" shows that its case does not matter.
        const Run r = runExporter(
            {"--compare", "bank", "-o", "r.txt", "-o", "r.HTM", "--text", "s.txt", "plan.vlp"},
            plan.dir.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        const CodeTree tree = readTree(plan.path("bank"));
        const CodeComparison comparison = compareWithCode(plan.app().store, tree);
        // Without entries of both kinds, equal reports would prove little; an empty tree from a
        // failed read would also be caught here.
        QVERIFY(!comparison.missingDefinitions.empty() && !comparison.unplannedDefinitions.empty());
        const QByteArray text = QByteArray::fromStdString(comparisonText(comparison, tree));
        QCOMPARE(contents(plan.path("r.txt")), text);
        // A page marked as UTF-8, which a browser then reads as such.
        QCOMPARE(contents(plan.path("r.HTM")),
                 "\xEF\xBB\xBF" +
                     QByteArray::fromStdString(comparisonHtml(plan.app(), comparison, tree)));
        // The plan's text must be what it is without --compare, so that the comparison leaves no
        // trace in it.
        const Run alone = runExporter({"--text", "-", "plan.vlp"}, plan.dir.path());
        QCOMPARE(contents(plan.path("s.txt")), alone.out);
        // The slash after the folder and the way through standard output must give the very text
        // that was written to r.txt.
        QCOMPARE(
            runExporter({"--compare=bank/", "-f", "txt", "-o", "-", "plan.vlp"}, plan.dir.path())
                .out,
            text);
    }

    // A plan made into a skeleton, the skeleton imported and held against the plan: every
    // method is found with its parameters, and what differs is only the uses, which a skeleton
    // does not make yet.
    void roundTripDiffersOnlyInTheUses_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("cpp") << "cpp";
        QTest::newRow("python") << "python";
        QTest::newRow("java") << "java";
    }
    void roundTripDiffersOnlyInTheUses() {
        QFETCH(QString, language);
        Plan plan(roundTripPlan(language));
        const Run skeleton =
            runExporter({"--skeleton", language, "-o", "-", "plan.vlp"}, plan.dir.path());
        QVERIFY2(skeleton.exitCode == 0, qPrintable(skeleton.err));
        // The skeleton gets a folder to itself, so the import and the comparison read it alone;
        // the plans stay outside that folder.
        writeFile(plan.path("kode/" + skeletonFileName(language, skeleton.out)), skeleton.out);
        const Run imported = runImporter({"kode", "-o", "kode.vlp"}, plan.dir.path());
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        const Run compared =
            runExporter({"--compare", "kode", "-o", "r.txt", "plan.vlp"}, plan.dir.path());
        QVERIFY2(compared.exitCode == 0, qPrintable(compared.err));

        // The code is read again here, because the tool's report is only text, while the checks
        // below need the separate lists of differences.
        const CodeTree tree = readTree(plan.path("kode"));
        const CodeComparison c = compareWithCode(plan.app().store, tree);
        QCOMPARE(contents(plan.path("r.txt")), QByteArray::fromStdString(comparisonText(c, tree)));
        const QString differences = everyDifference(c);
        // These four lists must be empty. The fifth, the planned uses that the code does not make,
        // is counted against the plan's links below.
        QVERIFY2(c.missingDefinitions.empty() && c.unplannedDefinitions.empty() &&
                     c.unplannedCalls.empty() && c.differingParameters.empty(),
                 qPrintable(differences));
        // Each of the plan's links, once.
        QCOMPARE(int(c.unmadeUses.size()), plan.app().store.linkList.count());
        for (const ComparisonEntry& use : c.unmadeUses)
            QVERIFY2(contents(plan.path("r.txt")).contains(QByteArray::fromStdString(use.name)),
                     qPrintable(QString::fromStdString(use.name)));

        // The imported plan has a method for each planned one, whose summary is the first
        // sentence of the planned summary, as the skeleton's doc comment carried it.
        Plan back(contents(plan.path("kode.vlp")));
        // Counted apart from the summaries, because methods sharing a last name part would fall
        // together in the map and hide a missing one.
        QCOMPARE(back.app().store.itemList.count(), plan.app().store.itemList.count());
        // Only the planned side is cut to its first sentence. The imported side is taken whole, so
        // a second sentence carried over would be seen.
        QCOMPARE(summariesByName(back.app().store), summariesByName(plan.app().store, true));
    }

    // The program's own code imported, one function cut out of a copy: exactly that function
    // is missing, and nothing else differs.
    void driftListsTheDeletedFunctionAlone() {
        // The cut is made in a copy in a temporary folder; the program's own source is only read.
        QTemporaryDir dir;
        const QString code = dir.filePath("src");
        copyTree(QStringLiteral(VIRLO_SOURCE_DIR) + "/src", code);
        // Imported before the cut, so the plan still has the function that the code is about to
        // lose.
        const Run imported = runImporter({"src", "-o", "plan.vlp"}, dir.path());
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));

        const QString cut = code + "/" + kDeletedFile;
        QByteArray source = contents(cut);
        // Stops the test here if the function in the source no longer matches the text above;
        // otherwise nothing would be cut and the failure would seem to lie in the comparison.
        QCOMPARE(source.count(kDeletedFunction), 1);
        source.replace(kDeletedFunction, "");
        writeFile(cut, source);
        const Run compared =
            runExporter({"--compare", "src", "-o", "r.txt", "plan.vlp"}, dir.path());
        QVERIFY2(compared.exitCode == 0, qPrintable(compared.err));

        Plan plan(contents(dir.filePath("plan.vlp")));
        // Compared once more in the test itself, because only the lists show that a single
        // definition is missing and that the other four kinds are empty.
        const CodeComparison c = compareWithCode(plan.app().store, readTree(code));
        // The size is checked first, so the first entry is not read from an empty list.
        QVERIFY2(c.missingDefinitions.size() == 1 &&
                     c.missingDefinitions[0].name.starts_with(kDeletedMethod),
                 qPrintable(everyDifference(c)));
        QVERIFY2(c.unplannedDefinitions.empty() && c.unmadeUses.empty() &&
                     c.unplannedCalls.empty() && c.differingParameters.empty(),
                 qPrintable(everyDifference(c)));
        // The lists above come from the library; this shows that the report the tool wrote names
        // the function as well.
        QVERIFY(contents(dir.filePath("r.txt")).contains(kDeletedMethod));
    }
};

VIRLO_TEST(CodeCliTest)
#include "code_cli_test.moc"
