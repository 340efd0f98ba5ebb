/*
 * Runs the real program as a child process, waits until it has written a recovery copy, kills it,
 * and checks that the next start offers that copy. The child and the test apps inside this process
 * find each other's copies through one XDG_STATE_HOME, which must be set in both before either
 * looks for the recovery folder. Restoring must bring back plan, name and folder; declining must
 * leave the recovery folder empty.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "core/cp1252.h"
#include "core/textfile.h"
#include "files/projectfile.h"
#include "files/recovery.h"
#include "projectfixtures.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The real program with the demo open and changed, copying every tenth of a second, in a
// state folder of the test's own.
struct RunningProgram {
    explicit RunningProgram(const QString& stateHome, const std::string& plan) {
        // The child keeps the surrounding environment and gets only these overrides. They must be
        // in place before the start, and the plan travels in a variable, as the argument list is
        // empty.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_STATE_HOME", stateHome);
        env.insert("VIRLO_RECOVERY_INTERVAL_MS", "100");
        env.insert("VIRLO_TEST_OPEN_CHANGED", QString::fromStdString(plan));
        process.setProcessEnvironment(env);
        process.start(qEnvironmentVariable("VIRLO_PROGRAM"), {});
    }
    // A failed check returns from the test early; this still stops the child and waits for it to
    // be gone.
    ~RunningProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QProcess process;
};

QStringList copiesIn(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).entryList({"*.vlp"}, QDir::Files);
}

} // namespace

class CrashTest : public QObject {
    Q_OBJECT
private slots:
    void aKilledProgramLeavesItsWorkToBeOffered_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nei") << false;
    }
    void aKilledProgramLeavesItsWorkToBeOffered() {
        QFETCH(bool, restore);
        if (qEnvironmentVariableIsEmpty("VIRLO_PROGRAM"))
            QSKIP("VIRLO_PROGRAM names no program to run (ctest sets it)");
        // Both temporary folders are declared before the program, so they are destroyed after it
        // and outlive the running child.
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        QTemporaryDir files;
        const std::string folder = files.path().toStdString() + "/";
        test::writeBytes(folder + "demo.vlp", test::demoBytes());

        RunningProgram program(state.path(), folder + "demo.vlp");
        QVERIFY2(program.process.waitForStarted(), qPrintable(program.process.errorString()));
        const std::string recovery = recoveryFolder();
        // The first copy is due after about 100 ms; the long limit only allows for a slow machine.
        QVERIFY(QTest::qWaitFor([&] { return !copiesIn(recovery).isEmpty(); }, 20000));

        // While it runs, its copy is its own.
        {
            test::TestApp meanwhile;
            meanwhile.start();
            QVERIFY(meanwhile.toolkit.messages.empty());
        }

        ::kill(static_cast<pid_t>(program.process.processId()), SIGKILL);
        QVERIFY(program.process.waitForFinished());
        QCOMPARE(program.process.exitStatus(), QProcess::CrashExit);
        const QStringList left = copiesIn(recovery);
        // However many intervals have passed, one copy is left for the one plan.
        QCOMPARE(left.size(), 1);
        // Read before the next start, which may remove the copy once the question is answered.
        const std::string copied = *readTextFile(recovery + left[0].toStdString());

        test::TestApp next;
        next.toolkit.answers = {restore ? Answer::Yes : Answer::No};
        next.start();
        QCOMPARE(next.toolkit.messages.size(), size_t{1});
        // The question names the plan, with or without its folder.
        QVERIFY(next.toolkit.messages[0].text.find("demo.vlp»") != std::string::npos);
        const App& a = *next.app;
        if (!restore) {
            QCOMPARE(a.store.itemList.count(), 0);
            QVERIFY(QDir(QString::fromStdString(recovery)).isEmpty());
            return;
        }
        // Writing the restored plan out again must give the very text of the copy.
        QCOMPARE(projectFileText(a), copied);
        QCOMPARE(a.store.itemList.count(), 2);
        QCOMPARE(a.store.linkList.count(), 1);
        QCOMPARE(a.store.getLongDescription(0), "First line\r\nSecond line");
        QCOMPARE(a.store.projectName, "Demo");
        QCOMPARE(a.state.currentFileName, "demo.vlp");
        QCOMPARE(a.state.currentFileFolder, folder);
        // The restored work is not yet in demo.vlp, so the plan has to count as unsaved.
        QVERIFY(!a.state.isSaved);
    }
};

VIRLO_TEST(CrashTest)
#include "crash_test.moc"
