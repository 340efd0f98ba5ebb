// Names that are no regular files: devices and named pipes are never read as plans or settings,
// and a write into one goes into it instead of replacing it with a file.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/paths.h"
#include "core/textfile.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr const char* kNotRegular = "Navnet er ikke en vanlig fil.";

mode_t typeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Reads path in a child process that is stopped after a few seconds and given little memory,
// so that a read that hangs or runs away fails the test instead of holding up the machine.
// The child's exit: 0 refused with the expected reason, 1 read, 2 refused for another reason.
int readInAChild(const std::string& path, const std::string& expected) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(2);
#ifndef __SANITIZE_ADDRESS__ // whose shadow memory alone is far above the limit
        const rlimit memory{1u << 30, 1u << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        std::string reason;
        const bool read = readFileBytes(path, &reason).has_value();
        ::_exit(read ? 1 : reason == expected ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A null or full device to write into. The superuser gets a node of its own in folder, so that
// a write that replaced it never touches the machine's own; anyone else may use the machine's,
// which they cannot replace.
std::string deviceNode(const std::string& folder, const char* name, unsigned minor) {
    if (::geteuid() != 0)
        return std::string("/dev/") + name;
    const std::string path = folder + "/" + name;
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0 ? path : std::string();
}

QStringList namesIn(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class DevicesAndPipesTest : public QObject {
    Q_OBJECT
private slots:
    void onlyRegularFilesAreRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "Navnet er en mappe, ikke en fil.";
        QTest::newRow("pipe nobody writes") << "pipe" << kNotRegular;
        QTest::newRow("pipe held open by an idle writer") << "idle pipe" << kNotRegular;
        QTest::newRow("endless device") << "/dev/zero" << kNotRegular;
        QTest::newRow("empty device") << "/dev/null" << kNotRegular;
    }
    void onlyRegularFilesAreRead() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        std::string path = dir.path().toStdString() + "/plan.vlp";
        int writer = -1;
        if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("plan.vlp"));
        else if (kind.endsWith("pipe"))
            QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
        else
            path = kind.toStdString();
        if (kind == "idle pipe")
            writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        const int outcome = readInAChild(path, reason.toStdString());
        if (writer >= 0)
            ::close(writer);
        QCOMPARE(outcome, 0);
    }

    // A device takes the bytes and stays the device; one that fails says so, and nothing is
    // left beside it.
    void aDeviceIsWrittenAndNeverReplaced_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<unsigned>("minor");
        QTest::addColumn<QString>("reason"); // empty when the write succeeds
        QTest::newRow("null") << "null" << 3u << "";
        QTest::newRow("full") << "full" << 7u << "Det er ikke mer plass på disken.";
    }
    void aDeviceIsWrittenAndNeverReplaced() {
        QFETCH(QString, name);
        QFETCH(unsigned, minor);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const std::string device = deviceNode(folder, name.toLatin1().constData(), minor);
        if (device.empty())
            QSKIP("no device node can be made here");
        const QStringList before = namesIn(directoryOf(device));
        std::string why;
        QCOMPARE(writeFileSafely(device, "some text", &why), reason.isEmpty());
        QCOMPARE(QString::fromStdString(why), reason);
        QCOMPARE(typeOf(device), mode_t{S_IFCHR});
        QCOMPARE(namesIn(directoryOf(device)), before);
    }

    // A pipe with a reader gets the bytes, also when written piece by piece; one without a
    // reader is refused at once instead of waiting for one.
    void aPipeIsWrittenIntoAndStaysAPipe() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const std::string pipe = folder + "/out.txt";
        QCOMPARE(::mkfifo(pipe.c_str(), 0644), 0);
        std::string reason;
        QVERIFY(!writeFileSafely(pipe, "unread", &reason));
        QCOMPARE(reason, std::string("Ingen leser fra rørledningen, eller enheten finnes ikke."));

        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        ReplacingFile file;
        QVERIFY(file.open(pipe, &reason) && file.write("first, ", &reason) &&
                file.write("second", &reason) && file.commit(&reason));
        char got[64] = {};
        const ssize_t n = ::read(reader, got, sizeof got);
        ::close(reader);
        QCOMPARE(std::string(got, n > 0 ? static_cast<size_t>(n) : 0),
                 std::string("first, second"));
        QCOMPARE(typeOf(pipe), mode_t{S_IFIFO});
        QCOMPARE(namesIn(folder), QStringList({"out.txt"}));
    }

    // A pipe named by a link that names no path, as /dev/stdout does for a pipe.
    void aPipeThroughTheProcessesOwnLinkIsWrittenInto() {
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        std::string reason;
        const bool written =
            writeFileSafely("/proc/self/fd/" + std::to_string(ends[1]), "through", &reason);
        ::close(ends[1]);
        char got[16] = {};
        const ssize_t n = ::read(ends[0], got, sizeof got);
        ::close(ends[0]);
        QVERIFY2(written, reason.c_str());
        QCOMPARE(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), std::string("through"));
    }

    // The reader goes away before the bytes come: the write fails with a reason and the
    // program lives on.
    void aReaderThatLeavesFailsTheWrite() {
        QTemporaryDir dir;
        const std::string pipe = dir.path().toStdString() + "/out.txt";
        QCOMPARE(::mkfifo(pipe.c_str(), 0644), 0);
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ReplacingFile file;
        std::string reason;
        QVERIFY(file.open(pipe, &reason));
        ::close(reader);
        QVERIFY(!(file.write("lost", &reason) && file.commit(&reason)));
        QCOMPARE(reason,
                 std::string("Den som leste fra rørledningen, sluttet før alt var skrevet."));
        QCOMPARE(typeOf(pipe), mode_t{S_IFIFO});
    }
};

VIRLO_TEST(DevicesAndPipesTest)
#include "devicesandpipes_test.moc"
