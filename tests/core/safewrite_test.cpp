#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/textfile.h"
#include "support/filesizelimit.h"
#include "support/lockedfolder.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The names in a folder, hidden ones included: a save leaves no temporary file behind.
QStringList namesIn(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class SafeWriteTest : public QObject {
    Q_OBJECT
private slots:
    // A plan reached through a link (a synced folder, say) is saved into the file the link
    // points at; the link stays a link and the file keeps its permission bits.
    void throughASymbolicLink_data() {
        QTest::addColumn<QString>("linkTarget"); // as written in the link
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("absolute link") << "ABS" << true;
        QTest::newRow("relative link into another folder") << "../real/plan.vlp" << true;
        QTest::newRow("link to a file not yet made") << "../real/plan.vlp" << false;
    }
    void throughASymbolicLink() {
        QFETCH(QString, linkTarget);
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        const std::string base = dir.path().toStdString();
        QDir(dir.path()).mkpath("real");
        QDir(dir.path()).mkpath("links");
        const std::string real = base + "/real/plan.vlp";
        const std::string link = base + "/links/plan.vlp";
        if (targetExists)
            put(real, "old", 0640);
        const std::string written = linkTarget == "ABS" ? real : linkTarget.toStdString();
        QCOMPARE(::symlink(written.c_str(), link.c_str()), 0);

        std::string reason;
        QVERIFY2(writeFileSafely(link, "new bytes", &reason), reason.c_str());
        QVERIFY(isLink(link));
        QCOMPARE(contents(real), std::string("new bytes"));
        if (targetExists)
            QCOMPARE(modeOf(real), mode_t{0640});
        QCOMPARE(namesIn(base + "/links"), QStringList({"plan.vlp"}));
        QCOMPARE(namesIn(base + "/real"), QStringList({"plan.vlp"}));
    }

    void aLinkLoopIsRefused() {
        QTemporaryDir dir;
        const std::string a = dir.path().toStdString() + "/a.vlp";
        const std::string b = dir.path().toStdString() + "/b.vlp";
        QCOMPARE(::symlink(b.c_str(), a.c_str()), 0);
        QCOMPARE(::symlink(a.c_str(), b.c_str()), 0);
        std::string reason;
        QVERIFY(!writeFileSafely(a, "x", &reason));
        QVERIFY(!reason.empty());
    }

    // The temporary file must fit wherever the file's own name fits.
    void aLongFileNameIsSaved_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("248 bytes") << 248;
        QTest::newRow("250 bytes") << 250;
        QTest::newRow("255 bytes") << 255;
    }
    void aLongFileNameIsSaved() {
        QFETCH(int, length);
        QTemporaryDir dir;
        const std::string name = std::string(static_cast<size_t>(length) - 4, 'n') + ".vlp";
        const std::string path = dir.path().toStdString() + "/" + name;
        std::string reason;
        QVERIFY2(writeFileSafely(path, "first", &reason), reason.c_str());
        QVERIFY2(writeFileSafely(path, "second", &reason), reason.c_str());
        QCOMPARE(contents(path), std::string("second"));
        QCOMPARE(namesIn(dir.path().toStdString()).size(), 1);
    }

    // Read-only by its mode bits means read-only, also for the superuser that CI runs as.
    void aReadOnlyFileIsRefused_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("0444") << 0444;
        QTest::newRow("0400") << 0400;
        QTest::newRow("0464 owned by the saver") << 0464;
    }
    void aReadOnlyFileIsRefused() {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/plan.vlp";
        put(path, "old", static_cast<mode_t>(mode));
        std::string reason;
        QVERIFY(!writeFileSafely(path, "new", &reason));
        QCOMPARE(reason, std::string("Filen er skrivebeskyttet."));
        QCOMPARE(contents(path), std::string("old"));
        QCOMPARE(modeOf(path), static_cast<mode_t>(mode));
        QCOMPARE(namesIn(dir.path().toStdString()), QStringList({"plan.vlp"}));
    }

    // A folder that takes no new files, holding a file that can be written: the file is
    // written in place. A disk without room for the new text refuses before the old one is
    // touched; one that fails part-way says that the old text may be lost.
    void aLockedFolderWithAWritableFileIsWrittenInPlace_data() {
        QTest::addColumn<int>("oldLength");
        QTest::addColumn<int>("newLength");
        QTest::addColumn<int>("room");       // the most a file may hold; 0 for no limit
        QTest::addColumn<QString>("reason"); // empty when the write succeeds
        QTest::addColumn<bool>("oldKept");
        QTest::newRow("shorter text") << 40 << 3 << 0 << "" << false;
        QTest::newRow("longer text") << 40 << 9000 << 0 << "" << false;
        QTest::newRow("no room for the new text")
            << 40 << 9000 << 4096 << "Filen blir for stor for stedet den skal lagres." << true;
        QTest::newRow("the disk fails part-way")
            << 9000 << 6000 << 4096
            << "Filen blir for stor for stedet den skal lagres.\nFilen ble skrevet om bare delvis, "
               "så det som sto i den fra før, kan være tapt. Lagre i en annen fil."
            << false;
    }
    void aLockedFolderWithAWritableFileIsWrittenInPlace() {
        QFETCH(int, oldLength);
        QFETCH(int, newLength);
        QFETCH(int, room);
        QFETCH(QString, reason);
        QFETCH(bool, oldKept);
        test::LockedFolder locked;
        const std::string path = locked.folder() + "plan.vlp";
        const std::string before(static_cast<size_t>(oldLength), 'o');
        const std::string after(static_cast<size_t>(newLength), 'n');
        locked.put("plan.vlp", before);
        locked.lock();
        std::string why;
        bool written = false;
        {
            std::optional<test::FileSizeLimit> limit;
            if (room > 0)
                limit.emplace(static_cast<rlim_t>(room));
            written = writeFileSafely(path, after, &why);
        }
        locked.unlock();
        QCOMPARE(written, reason.isEmpty());
        if (written) {
            QCOMPARE(contents(path), after);
        } else {
            QCOMPARE(QString::fromStdString(why), reason);
            QCOMPARE(contents(path) == before, oldKept);
        }
        QCOMPARE(namesIn(locked.folder()), QStringList({"plan.vlp"}));
    }

    // One generation: NAME~ holds the bytes the last save replaced, with their permission bits;
    // a first save makes none, and a write without the option leaves NAME~ alone.
    void theReplacedFileIsKeptAsBackup() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const std::string path = folder + "/plan.vlp";
        std::string reason;
        QVERIFY2(writeFileSafely(path, "first", &reason, Links::Follow, Backup::KeepPrevious),
                 reason.c_str());
        QCOMPARE(namesIn(folder), QStringList({"plan.vlp"}));
        ::chmod(path.c_str(), 0640);
        QVERIFY(writeFileSafely(path, "second", &reason, Links::Follow, Backup::KeepPrevious));
        QCOMPARE(contents(path + "~"), std::string("first"));
        QCOMPARE(modeOf(path + "~"), mode_t{0640});
        QVERIFY(writeFileSafely(path, "third", &reason, Links::Follow, Backup::KeepPrevious));
        QCOMPARE(contents(path), std::string("third"));
        QCOMPARE(contents(path + "~"), std::string("second"));
        QVERIFY(writeFileSafely(path, "fourth", &reason));
        QCOMPARE(contents(path + "~"), std::string("second"));
        QCOMPARE(namesIn(folder), QStringList({"plan.vlp", "plan.vlp~"}));
    }

    void theBackupOfALinkedFileIsBesideTheFile() {
        QTemporaryDir dir;
        const std::string base = dir.path().toStdString();
        QDir(dir.path()).mkpath("real");
        QDir(dir.path()).mkpath("links");
        put(base + "/real/plan.vlp", "old");
        QCOMPARE(::symlink("../real/plan.vlp", (base + "/links/plan.vlp").c_str()), 0);
        std::string reason;
        QVERIFY(writeFileSafely(base + "/links/plan.vlp", "new", &reason, Links::Follow,
                                Backup::KeepPrevious));
        QCOMPARE(contents(base + "/real/plan.vlp~"), std::string("old"));
        QCOMPARE(namesIn(base + "/links"), QStringList({"plan.vlp"}));
        QVERIFY(isLink(base + "/links/plan.vlp"));
    }

    // Someone reading the file while it is saved over and over always finds one, whole.
    void theFileIsNeverMissingWhileTheBackupIsMade() {
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/plan.vlp";
        put(path, "version 0");
        std::atomic<bool> done = false;
        std::atomic<int> missing = 0;
        std::thread reader([&] {
            while (!done)
                if (contents(path).rfind("version ", 0) != 0)
                    ++missing;
        });
        std::string reason;
        for (int k = 1; k <= 100; ++k)
            writeFileSafely(path, "version " + std::to_string(k), &reason, Links::Follow,
                            Backup::KeepPrevious);
        done = true;
        reader.join();
        QCOMPARE(missing.load(), 0);
        QCOMPARE(contents(path + "~"), std::string("version 99"));
    }
};

VIRLO_TEST(SafeWriteTest)
#include "safewrite_test.moc"
