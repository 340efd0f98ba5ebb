/*
 * Checks the list of recently used plans: how it is read, changed and saved, where its file lies,
 * and when the program reports a plan or takes one off. The list tests write or name a file in a
 * temporary folder, load it, call remember and forget, and look at paths before and after a save.
 * Paths are compared as plain bytes, since a file name need not be valid UTF-8. The last two tests
 * drive a started program, with its dialog answers queued beforehand and its messages read
 * afterwards.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "files/projectcommands.h"
#include "files/recentplans.h"
#include "projectfixtures.h"
#include "support/testmain.h"

using namespace virlo;
using test::readBytes;
using test::writeBytes;

namespace {

// Sets an environment variable, or takes it away (a null value), for one scope.
class ScopedVariable {
public:
    // The old state is read in the initializer list, before the body changes the variable.
    ScopedVariable(const char* name, const char* value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    // A variable that was not set is taken away again rather than left behind empty.
    ~ScopedVariable() {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

// The test tables hold Qt types and RecentPlans takes std::string. The conversion copies every
// byte, including those that are not valid UTF-8.
std::vector<std::string> bytesList(const QByteArrayList& list) {
    std::vector<std::string> paths;
    for (const QByteArray& b : list)
        paths.push_back(b.toStdString());
    return paths;
}

// Both ends are included: numbered(2, 11) gives ten paths.
QByteArrayList numbered(int from, int to) {
    QByteArrayList paths;
    for (int k = from; k <= to; ++k)
        paths << "/plans/p" + QByteArray::number(k) + ".vlp";
    return paths;
}

} // namespace

class RecentPlansTest : public QObject {
    Q_OBJECT
private slots:
    // The list kept in the file, what is remembered and forgotten after it, and the list read
    // back after a save.
    void listAfterChanges_data() {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QByteArrayList>("remembered");
        QTest::addColumn<QByteArrayList>("forgotten");
        QTest::addColumn<QByteArrayList>("expected");

        // The leading slash makes it an absolute path, so only its length of 5001 bytes can be why
        // the line is passed over.
        const QByteArray tooLong = "/" + QByteArray(5000, 'x');
        // Remembering p0 to p11 pushes out p0 and p1 and leaves p11 first and p2 last, which is p2
        // to p11 turned round.
        QByteArrayList reversed = numbered(2, 11);
        std::reverse(reversed.begin(), reversed.end());

        QTest::newRow("newest first") << QByteArray() << QByteArrayList{"/a.vlp", "/b.vlp"}
                                      << QByteArrayList{} << QByteArrayList{"/b.vlp", "/a.vlp"};
        QTest::newRow("opened again moves to the front")
            << QByteArray("/a.vlp\n/b.vlp\n/c.vlp\n") << QByteArrayList{"/c.vlp"}
            << QByteArrayList{} << QByteArrayList{"/c.vlp", "/a.vlp", "/b.vlp"};
        QTest::newRow("ten at most, the oldest go")
            << QByteArray() << numbered(0, 11) << QByteArrayList{} << reversed;
        // The file has the newest plan first, so of its twelve lines the first ten, p0 to p9, are
        // the ones to keep.
        QTest::newRow("ten read at most")
            << numbered(0, 11).join('\n') << QByteArrayList{} << QByteArrayList{} << numbered(0, 9);
        QTest::newRow("a plan taken off") << QByteArray("/a.vlp\n/b.vlp\n") << QByteArrayList{}
                                          << QByteArrayList{"/a.vlp"} << QByteArrayList{"/b.vlp"};
        QTest::newRow("an unknown plan taken off changes nothing")
            << QByteArray("/a.vlp\n") << QByteArrayList{} << QByteArrayList{"/x.vlp"}
            << QByteArrayList{"/a.vlp"};
        QTest::newRow("a line met before is passed over")
            << QByteArray("/a.vlp\n/b.vlp\n/a.vlp\n") << QByteArrayList{} << QByteArrayList{}
            << QByteArrayList{"/a.vlp", "/b.vlp"};
        // The same letter in Latin-1 and in UTF-8 gives two different names, so both are listed.
        // The third call repeats the first name and only moves it to the front.
        QTest::newRow("names compared as bytes")
            << QByteArray() << QByteArrayList{"/pl\xe6n.vlp", "/pl\xc3\xa6n.vlp", "/pl\xe6n.vlp"}
            << QByteArrayList{} << QByteArrayList{"/pl\xe6n.vlp", "/pl\xc3\xa6n.vlp"};
        // Lines end at LF alone, so a CR stays as part of the name, and a last line without a line
        // end still counts. The length 10 is given because the constructor would otherwise stop at
        // the NUL inside the literal.
        QTest::newRow("garbage lines passed over")
            << "\n\nrelative.vlp\n" + tooLong + "\n/ok.vlp\r\n\x01\xff\n" +
                   QByteArray("/nul\0.vlp\n", 10) + "/last.vlp"
            << QByteArrayList{} << QByteArrayList{} << QByteArrayList{"/ok.vlp\r", "/last.vlp"};
        // Written out, such a name would come back as two lines. The empty name is left out as
        // well.
        QTest::newRow("a name with a line break is not listed")
            << QByteArray("/a.vlp\n") << QByteArrayList{"/two\nlines.vlp", ""} << QByteArrayList{}
            << QByteArrayList{"/a.vlp"};
    }
    void listAfterChanges() {
        QFETCH(QByteArray, kept);
        QFETCH(QByteArrayList, remembered);
        QFETCH(QByteArrayList, forgotten);
        QFETCH(QByteArrayList, expected);
        QTemporaryDir dir;
        const std::string file = dir.filePath("recent").toStdString();
        writeBytes(file, kept.toStdString());

        RecentPlans plans = RecentPlans::load(file);
        for (const std::string& path : bytesList(remembered))
            plans.remember(path);
        for (const std::string& path : bytesList(forgotten))
            plans.forget(path);
        // The list is compared in memory first and again after the save, so a fault in changing it
        // is told apart from one in writing or reading it.
        QCOMPARE(plans.paths(), bytesList(expected));
        QVERIFY(plans.save());
        QCOMPARE(RecentPlans::load(file).paths(), bytesList(expected));
    }

    void aRelativeNameIsListedAbsolute() {
        QTemporaryDir dir;
        // The file does not exist yet, which gives an empty list and no error.
        RecentPlans plans = RecentPlans::load(dir.filePath("recent").toStdString());
        plans.remember("plan.vlp");
        // A relative name would point to another file once the program was started from another
        // folder.
        QCOMPARE(plans.paths(),
                 std::vector<std::string>{QDir::currentPath().toStdString() + "/plan.vlp"});
    }

    // The file holds one path a line for the owner's eyes only, in a folder made for it.
    void savedFile() {
        QTemporaryDir dir;
        // Neither state nor state/virlo exists here, so save has to make both.
        const std::string file = dir.filePath("state/virlo/recent").toStdString();
        RecentPlans plans = RecentPlans::load(file);
        plans.remember("/a.vlp");
        plans.remember("/b.vlp");
        QVERIFY(plans.save());
        QCOMPARE(readBytes(file), "/b.vlp\n/a.vlp\n");
        struct stat st {};
        QCOMPARE(::stat(file.c_str(), &st), 0);
        // The mask drops the file type, which st_mode also holds, and 0600 lets only the owner
        // read and write.
        QCOMPARE(st.st_mode & 0777, 0600u);
    }

    // A list that cannot be read is empty, and one that cannot be written says why.
    void unusableFile() {
        QTemporaryDir dir;
        // A folder in place of the file fails to read or write even for root, whom permission bits
        // would not stop.
        const std::string folderInPlace = dir.filePath("folder").toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(folderInPlace)));
        QVERIFY(RecentPlans::load(folderInPlace).paths().empty());
        std::string reason;
        RecentPlans plans = RecentPlans::load(folderInPlace);
        plans.remember("/a.vlp");
        QVERIFY(!plans.save(&reason));
        QVERIFY(!reason.empty());

        // The parent of this path is a plain file, so the folder for the list cannot be made.
        const std::string underAFile = dir.filePath("file/recent").toStdString();
        writeBytes(dir.filePath("file").toStdString(), "");
        RecentPlans blocked = RecentPlans::load(underAFile);
        blocked.remember("/a.vlp");
        QVERIFY(!blocked.save(&reason));

        // A link is not followed: the list is the program's own file.
        const std::string elsewhere = dir.filePath("elsewhere").toStdString();
        // The file behind the link holds a valid line, so an empty list can only mean that the
        // link was refused.
        writeBytes(elsewhere, "/a.vlp\n");
        const std::string link = dir.filePath("link").toStdString();
        QVERIFY(QFile::link(QString::fromStdString(elsewhere), QString::fromStdString(link)));
        QVERIFY(RecentPlans::load(link).paths().empty());
    }

    void statePath_data() {
        QTest::addColumn<QByteArray>("stateHome"); // null: not set
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("state home")
            << QByteArray("/x/state") << QByteArray("/home/u") << "/x/state/virlo/recent";
        QTest::newRow("state home with separator")
            << QByteArray("/x/state/") << QByteArray("/home/u") << "/x/state/virlo/recent";
        QTest::newRow("no state home")
            << QByteArray() << QByteArray("/home/u") << "/home/u/.local/state/virlo/recent";
        // A relative XDG_STATE_HOME counts as not set, and the path falls back to the home folder.
        QTest::newRow("relative state home")
            << QByteArray("state") << QByteArray("/home/u") << "/home/u/.local/state/virlo/recent";
        // With neither variable there is no place for the list, and the path is empty.
        QTest::newRow("no home either") << QByteArray() << QByteArray() << "";
    }
    void statePath() {
        QFETCH(QByteArray, stateHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        // The objects need names: an unnamed one would put the variable back at the end of its own
        // statement, before recentPlansPath reads it. A null value means unset, which is not the
        // same as empty.
        const ScopedVariable state("XDG_STATE_HOME",
                                   stateHome.isNull() ? nullptr : stateHome.data());
        const ScopedVariable homeVariable("HOME", home.isNull() ? nullptr : home.data());
        QCOMPARE(QString::fromStdString(recentPlansPath()), expected);
    }

    // Only a plan read or written in full is told: not one that failed, nor a cancelled save.
    void openedAndSavedPlansAreTold() {
        test::TestApp t;
        t.start();
        std::vector<std::string> told;
        t.app->planOpenedOrSaved = [&told](const std::string& path) { told.push_back(path); };
        const std::string demo = t.folder() + "demo.vlp";
        // The name is that of a plan, but a folder stands there, so the reading fails.
        const std::string folder = t.folder() + "folder.vlp";
        writeBytes(demo, test::demoBytes());
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));

        QVERIFY(!openProjectFile(*t.app, folder));
        // A name that names no file opens an empty plan, which is in no file.
        QVERIFY(openProjectFile(*t.app, t.folder() + "missing.vlp"));
        QVERIFY(told.empty());
        QVERIFY(openProjectFile(*t.app, demo));
        QCOMPARE(told, std::vector<std::string>{demo});

        const std::string copy = t.folder() + "copy.vlp";
        // Each Save As below takes the next choice: the first is cancelled, the second is written,
        // and the third names a folder that does not exist.
        t.toolkit.saveChoices = {std::nullopt, copy, t.folder() + "no/such/folder/x.vlp"};
        QCOMPARE(saveProjectAs_Click(*t.app), SaveOutcome::Cancelled);
        QCOMPARE(saveProjectAs_Click(*t.app), SaveOutcome::Written);
        QCOMPARE(saveProjectAs_Click(*t.app), SaveOutcome::Failed);
        // The plain save asks for no name. It writes to copy.vlp, as the failed Save As before it
        // did not change the current file, and so copy is told a second time.
        QCOMPARE(saveProject_Click(*t.app), SaveOutcome::Written);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(told, (std::vector<std::string>{demo, copy, copy}));
    }

    // A plan that is gone is said and taken off before anything is asked.
    void aPlanGoneIsTakenOff() {
        test::TestApp t;
        t.start();
        const std::string listFile = t.folder() + "recent";
        const std::string gone = t.folder() + "gone.vlp";
        RecentPlans plans = RecentPlans::load(listFile);
        plans.remember("/kept.vlp");
        plans.remember(gone);
        QVERIFY(plans.save());
        // With unsaved changes, going on to open a plan would bring up a question. The single
        // message below shows that the missing file was noticed first.
        t.app->state.markModified();

        // The list is changed in the file, not in the plans object above, so it is loaded afresh
        // for the comparison.
        openRecentPlan(*t.app, listFile, gone);
        QCOMPARE(t.toolkit.messages.size(), size_t{1});
        QCOMPARE(t.toolkit.messages[0].text,
                 "Finner ikke «" + gone + "». Planen er tatt bort fra listen.");
        QCOMPARE(RecentPlans::load(listFile).paths(), std::vector<std::string>{"/kept.vlp"});
        // The changed project is still open and still counts as unsaved.
        QVERIFY(!t.app->state.isSaved);
    }
};

VIRLO_TEST(RecentPlansTest)
#include "recentplans_test.moc"
