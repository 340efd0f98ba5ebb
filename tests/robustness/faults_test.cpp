#include <QDir>
#include <QTest>
#include <csignal>
#include <dlfcn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/textfile.h"
#include "robustfixture.h"
#include "support/filesizelimit.h"
#include "support/hostilefiles.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Set in a child process that is to die the moment a finished temporary file would be renamed
// over its target: the crash the replacing file exists for.
volatile bool killAtRename = false;

} // namespace

// Every write of the program renames through here; only the child that asks for it dies.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (killAtRename)
        ::raise(SIGKILL);
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

namespace {

constexpr const char* kFiles[] = {"plan.vlp", "plan.txt", "plan.html", "plan.bmp"};

// The project and its three file exports, written into folder; false when any write failed.
bool saveAll(test::RobustApp& r, const std::string& folder) {
    for (const char* name : {"plan.txt", "plan.html", "plan.bmp"})
        r.toolkit.saveChoices.push_back(folder + name);
    bool ok = writeProjectFile(*r.app, "plan.vlp", folder);
    saveText(*r.app);
    saveHtml(*r.app);
    savePicture(*r.app);
    return ok && !r.saidAnything("kunne ikke");
}

// Writes one of the four files, as its command writes it.
void saveOne(test::RobustApp& r, const std::string& folder, const std::string& name) {
    if (name == "plan.vlp") {
        writeProjectFile(*r.app, name, folder);
        return;
    }
    r.toolkit.saveChoices.push_back(folder + name);
    if (name == "plan.txt")
        saveText(*r.app);
    else if (name == "plan.html")
        saveHtml(*r.app);
    else
        savePicture(*r.app);
}

std::map<std::string, std::string> contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const char* name : kFiles)
        files[name] = readFileBytes(folder + name).value_or("(mangler)");
    return files;
}

QStringList temporaryFiles(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).entryList({".virlo-*"}, QDir::Files | QDir::Hidden);
}

// A plan small enough for any of the injected limits, and one too large for them.
const std::string& smallPlan() {
    static const std::string bytes = test::gridPlanBytes(2, 1);
    return bytes;
}
const std::string& largePlan() {
    static const std::string bytes = test::gridPlanBytes(2000, 2000);
    return bytes;
}

// A 64 KB file system mounted for one test; only the superuser may mount one.
struct SmallFileSystem {
    SmallFileSystem() {
        mounted = ::geteuid() == 0 && ::mount("tmpfs", dir.path().toLocal8Bit().constData(),
                                              "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (mounted)
            ::umount(dir.path().toLocal8Bit().constData());
    }
    std::string folder() const { return dir.path().toStdString() + "/"; }
    QTemporaryDir dir;
    bool mounted = false;
};

} // namespace

class FaultTest : public QObject {
    Q_OBJECT

    // The large plan's save and exports fail inside failing(), which sets up the fault: the
    // small plan's files stay as they were, each failure is said, and the project stays unsaved.
    void checkFailedWritesKeepThePreviousFiles(test::RobustApp& r, const std::string& folder,
                                               const std::function<void()>& failing) {
        loadProjectText(*r.app, smallPlan());
        QVERIFY(saveAll(r, folder));
        const auto before = contents(folder);
        loadProjectText(*r.app, largePlan());
        r.app->state.markModified();
        r.toolkit.messages.clear();
        failing();
        QVERIFY(!r.app->state.isSaved);
        int failures = 0;
        for (const test::ShownMessage& m : r.toolkit.messages)
            failures += m.text.find("kunne ikke lagres") != std::string::npos;
        QCOMPARE(failures, 4);
        QCOMPARE(contents(folder), before);
        QCOMPARE(temporaryFiles(folder), QStringList());
        test::checkStillWorks(r);
    }

private slots:
    void aFullFileSystemKeepsThePreviousFiles() {
        SmallFileSystem fs;
        if (!fs.mounted)
            QSKIP("mounting a small file system needs the superuser");
        test::RobustApp r;
        checkFailedWritesKeepThePreviousFiles(r, fs.folder(), [&] { saveAll(r, fs.folder()); });
    }

    void aWriteFailingPartWayKeepsThePreviousFiles() {
        test::RobustApp r;
        checkFailedWritesKeepThePreviousFiles(r, r.folder(), [&] {
            test::FileSizeLimit limit(16 * 1024);
            saveAll(r, r.folder());
        });
    }

    void killedBeforeTheRenameKeepsTheOldFile_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : kFiles)
            QTest::newRow(name) << name;
    }

    // The temporary file is complete and the process dies before renaming it: the old file is
    // whole, the temporary one is a stray no later read or save takes for the project.
    void killedBeforeTheRenameKeepsTheOldFile() {
        QFETCH(QString, name);
        const std::string file = name.toStdString();
        test::RobustApp r;
        const std::string folder = r.folder();
        loadProjectText(*r.app, smallPlan());
        QVERIFY(saveAll(r, folder));
        const auto before = contents(folder);
        loadProjectText(*r.app, largePlan());

        const pid_t child = ::fork();
        if (child == 0) {
            killAtRename = true;
            saveOne(r, folder, file);
            ::_exit(3); // the rename was never reached
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(contents(folder), before);
        // The new text, and for a project save the old file's link staged for its backup.
        const qsizetype strays = temporaryFiles(folder).size();
        QVERIFY(strays == 1 || (file == "plan.vlp" && strays == 2));

        // The project read afterwards is the old one, and the next save replaces it properly.
        test::RobustApp after;
        QVERIFY(readProjectFile(*after.app, folder + "plan.vlp"));
        QCOMPARE(after.app->store.itemList.count(), 2);
        saveOne(r, folder, file);
        QVERIFY(!r.saidAnything("kunne ikke"));
        QVERIFY(readFileBytes(folder + file) != before.at(file));
        if (file == "plan.vlp") {
            QVERIFY(readProjectFile(*after.app, folder + "plan.vlp"));
            QCOMPARE(after.app->store.itemList.count(), 2000);
        }
        QCOMPARE(temporaryFiles(folder).size(), strays);
    }
};

VIRLO_TEST(FaultTest)
#include "faults_test.moc"
