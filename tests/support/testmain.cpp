#include "support/testmain.h"

#include <QApplication>
#include <QMetaMethod>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace virlo::test {
namespace {
std::vector<TestFactory>& registry() {
    static std::vector<TestFactory> factories;
    return factories;
}

// Qt Test's options that take the argument after them as their value.
bool takesValue(const QString& option) {
    static const QStringList withValue = {
        "-o",           "-eventdelay",  "-keydelay",     "-mousedelay",
        "-maxwarnings", "-perfcounter", "-minimumvalue", "-minimumtotal",
        "-iterations",  "-median",      "-seed",         "-repeat"};
    return withValue.contains(option);
}

// A test function named on the command line: [Class::]function[:tag].
struct Wanted {
    QString className; // empty: any class
    QString function;
    QString argument; // function[:tag], as Qt Test takes it
    bool found = false;
};

Wanted wantedFrom(const QString& text) {
    Wanted wanted;
    wanted.argument = text;
    // A data tag may hold "::" too: only one before the tag names a class.
    const qsizetype scope = text.indexOf("::");
    if (scope >= 0 && scope == text.indexOf(':')) {
        wanted.className = text.left(scope);
        wanted.argument = text.mid(scope + 2);
    }
    wanted.function = wanted.argument.section(':', 0, 0);
    return wanted;
}

// What Qt Test runs as a test function: a private slot without arguments that is neither a
// data function nor one of the four set-up and clean-up functions.
bool hasTestFunction(const QMetaObject& meta, const QString& name) {
    static const QStringList notTests = {"initTestCase", "cleanupTestCase", "init", "cleanup"};
    if (name.endsWith("_data") || notTests.contains(name))
        return false;
    for (int m = 0; m < meta.methodCount(); ++m) {
        const QMetaMethod method = meta.method(m);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private &&
            method.parameterCount() == 0 && QString::fromLatin1(method.name()) == name)
            return true;
    }
    return false;
}

struct CommandLine {
    QStringList options; // the program's name first
    std::vector<Wanted> wanted;
};

CommandLine commandLineOf(const QStringList& arguments) {
    CommandLine line;
    for (qsizetype k = 0; k < arguments.size(); ++k) {
        const QString& argument = arguments[k];
        if (k == 0 || argument.startsWith('-')) {
            line.options << argument;
            if (k > 0 && takesValue(argument) && k + 1 < arguments.size())
                line.options << arguments[++k];
        } else {
            line.wanted.push_back(wantedFrom(argument));
        }
    }
    return line;
}

// The arguments class meta runs with; empty when it has none of the functions wanted.
QStringList argumentsFor(const QMetaObject& meta, CommandLine& line) {
    if (line.wanted.empty())
        return line.options;
    QStringList functions;
    for (Wanted& wanted : line.wanted) {
        if (!wanted.className.isEmpty() && wanted.className != meta.className())
            continue;
        if (hasTestFunction(meta, wanted.function)) {
            functions << wanted.argument;
            wanted.found = true;
        }
    }
    return functions.isEmpty() ? functions : line.options + functions;
}

// Qt Test ends the program once it has listed a class's functions or data tags: each class
// lists its own in a child process, so that every class gets its turn.
bool listsAndEnds(const QStringList& options) {
    return options.contains("-functions") || options.contains("-datatags");
}

int runInChild(QObject* test, const QStringList& arguments) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        const int result = QTest::qExec(test, arguments);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(result);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 1;
    return WEXITSTATUS(status);
}

int runTests(const QStringList& arguments) {
    CommandLine line = commandLineOf(arguments);
    std::vector<std::unique_ptr<QObject>> tests;
    std::vector<QStringList> runWith;
    for (auto& factory : registry()) {
        tests.push_back(factory());
        runWith.push_back(argumentsFor(*tests.back()->metaObject(), line));
    }
    bool unknown = false;
    for (const Wanted& wanted : line.wanted) {
        if (!wanted.found) {
            std::fprintf(stderr, "Unknown test function: '%s'. No test class here has it.\n",
                         qPrintable(wanted.className.isEmpty()
                                        ? wanted.function
                                        : wanted.className + "::" + wanted.function));
            unknown = true;
        }
    }
    if (unknown)
        return 1;
    const bool listing = listsAndEnds(line.options);
    int failed = 0;
    for (size_t k = 0; k < tests.size(); ++k) {
        if (runWith[k].isEmpty())
            continue;
        failed += listing ? runInChild(tests[k].get(), runWith[k])
                          : QTest::qExec(tests[k].get(), runWith[k]);
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int registerTest(TestFactory factory) {
    registry().push_back(std::move(factory));
    return static_cast<int>(registry().size());
}

} // namespace virlo::test

int main(int argc, char** argv) {
    // Start-up looks for recovery copies in the user's state folder: the tests have their own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication application(argc, argv);
    // What QApplication took for itself (-platform, ...) is gone from argv now.
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments << QString::fromLocal8Bit(argv[k]);
    return virlo::test::runTests(arguments);
}
