/*
 * Runs start-up against temporary folders and checks the settings file it leaves, the state it
 * fills and the board it sets up. The cases cover where virlo.cfg is read or written: beside the
 * program, in the user's configuration folder, or nowhere at all. Others feed in hand-written
 * files to fix how single values are parsed, and two helpers are checked alone: building the
 * environment from arguments, and cutting a path to its folder. What a case needs on disk or in
 * XDG_CONFIG_HOME has to be in place before start-up runs, since that is when the file is looked
 * for.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <fstream>

#include "app/settings.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "startup/startup.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Binary mode keeps line ends as given, so later byte comparisons hold on every platform. The
// unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before anything reads it.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Points the user's configuration folder somewhere for one test.
struct ConfigHome {
    // The initializer saves the old value before the body overwrites the variable. The destructor
    // puts that value back even when a failing QCOMPARE returns early from the test, so later
    // tests in the same process do not inherit the folder.
    explicit ConfigHome(const QByteArray& path) : old(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", path);
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", old); }
    QByteArray old;
};

} // namespace

// Qt Test calls a slot once for each row of the slot with the same name plus _data, and QFETCH
// reads the columns by name. Each case that starts the program builds its own TestApp, so rows do
// not see each other's state.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesTheDefaultFile() {
        test::TestApp t;
        t.start();
        const State& s = t.app->state;
        QCOMPARE(s.configPath, t.folder() + "virlo.cfg");
        auto bytes = readFileBytes(s.configPath);
        // The result is checked before it is dereferenced; a missing file then fails here instead
        // of being read through an empty value.
        QVERIFY(bytes);
        QCOMPARE(*bytes, std::string("<?xml version=\"1.0\"?>\r\n"
                                     "<minimumCellWidth>25</minimumCellWidth>\r\n"
                                     "<maximumCellWidth>50</maximumCellWidth>\r\n"
                                     "<nameFontSize>6</nameFontSize>\r\n"
                                     "<infoFontSize>4</infoFontSize>\r\n"
                                     "<fontName>Arial</fontName>\r\n"
                                     "<doubleDraw>True</doubleDraw>\r\n"
                                     "<actionKey>k</actionKey>\r\n"));
        QCOMPARE(s.minimumCellWidth, 25.0f);
        QCOMPARE(s.maximumCellWidth, 50.0f);
        QCOMPARE(s.nameFontSize, std::int16_t{6});
        QCOMPARE(s.infoFontSize, std::int16_t{4});
        QCOMPARE(t.app->canvas.fontName(), "Arial");
        QVERIFY(s.doubleDraw);
        QCOMPARE(s.actionKey, "k");
    }

    void startUpState() {
        test::TestApp t;
        // Set before start, because the canvas takes its size from the client area; the same two
        // numbers are expected back from width and height below.
        t.toolkit.clientArea = {255.9f, 173.6f};
        t.start("some file.vlp");
        const State& s = t.app->state;
        QCOMPARE(s.programDirectory, t.folder());
        QCOMPARE(s.commandLine, "some file.vlp");
        QCOMPARE(s.zoomFactor, 2.0f);
        QCOMPARE(s.currentColor, 16777215);
        QCOMPARE(s.currentFillStyle, 0);
        QCOMPARE(s.htmlCellsPerRow, std::int16_t{5});
        QCOMPARE(s.crlfTab, "\r\n\t");
        QCOMPARE(s.quoteChar, "\"");
        QVERIFY(s.isSaved);
        // Only a lower bound: start-up must let pending events run, but how many times is left
        // open.
        QVERIFY(t.toolkit.pendingEventRuns >= 1);
        const Surface& c = t.app->canvas;
        QCOMPARE(c.width(), 255.9f);
        QCOMPARE(c.height(), 173.6f);
        QCOMPARE(c.penWidth(), 2); // set by the start-up redraw at zoom 2
        QCOMPARE(c.unitLength(), 2.0f);
        QCOMPARE(c.fillPattern(), 1);
        QCOMPARE(c.backgroundColor(), t.toolkit.windowColor());
        QVERIFY(!c.demoRectangle().visible);
    }

    // Values after the file text follow the column order: minimum width, name font, doubleDraw,
    // action key. A number whose tag is missing is expected as 0 and a missing text as empty,
    // while a missing doubleDraw stays true.
    void settingsAreReadAsTheyStand_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<float>("minimumWidth");
        QTest::addColumn<int>("nameFont");
        QTest::addColumn<bool>("doubleDraw");
        QTest::addColumn<QString>("actionKey");
        QTest::newRow("only action key and doubleDraw")
            << "<actionKey>q</actionKey><doubleDraw>True</doubleDraw>" << 0.0f << 0 << true << "q";
        // Halves go to the even neighbour: 6.5 becomes 6 here, and 7.5 in the next row becomes 8.
        // Rounding halves up would give 7 for this row.
        QTest::newRow("6.5 rounds to 6")
            << "<nameFontSize>6.5</nameFontSize><doubleDraw>true</doubleDraw>" << 0.0f << 6 << true
            << "";
        QTest::newRow("7.5 rounds to 8")
            << "<nameFontSize>7.5</nameFontSize>" << 0.0f << 8 << true << "";
        QTest::newRow("false") << "<doubleDraw>false</doubleDraw>" << 0.0f << 0 << false << "";
        QTest::newRow("zero") << "<doubleDraw>0</doubleDraw>" << 0.0f << 0 << false << "";
        // Numbers count as truth values too: 0 is false and -1 is true.
        QTest::newRow("minus one") << "<doubleDraw>-1</doubleDraw>" << 0.0f << 0 << true << "";
        QTest::newRow("FALSE with blanks")
            << "<doubleDraw> FALSE </doubleDraw>" << 0.0f << 0 << false << "";
        // Text outside the tags is skipped and the first match wins, so 30 is expected and the
        // later 40 is ignored.
        QTest::newRow("first occurrence, anywhere")
            << "junk\r\n<minimumCellWidth>30</minimumCellWidth><minimumCellWidth>40"
               "</minimumCellWidth>"
            << 30.0f << 0 << true << "";
    }
    void settingsAreReadAsTheyStand() {
        QFETCH(QString, file);
        QFETCH(float, minimumWidth);
        QFETCH(int, nameFont);
        QFETCH(bool, doubleDraw);
        QFETCH(QString, actionKey);
        test::TestApp t;
        writeBytes(t.folder() + "virlo.cfg", file.toStdString());
        t.start();
        const State& s = t.app->state;
        QCOMPARE(s.minimumCellWidth, minimumWidth);
        // No row has this tag, so 0 rather than the default 50 shows that an existing file is not
        // filled up from the default text.
        QCOMPARE(s.maximumCellWidth, 0.0f);
        QCOMPARE(static_cast<int>(s.nameFontSize), nameFont);
        QCOMPARE(s.doubleDraw, doubleDraw);
        QCOMPARE(QString::fromStdString(s.actionKey), actionKey);
        // A file that is there is never rewritten.
        QCOMPARE(*readFileBytes(t.folder() + "virlo.cfg"), file.toStdString());
    }

    void doubleDrawThatIsNoTruthKeepsThePreviousValue() {
        test::TestApp t;
        t.start();
        writeBytes(t.folder() + "virlo.cfg", "<doubleDraw>False</doubleDraw>");
        // Read directly instead of through start-up, which would reset the state to its defaults.
        // The value must first be false, since the default is true and would hide a reader that
        // falls back to true.
        readConfig(*t.app);
        QVERIFY(!t.app->state.doubleDraw);
        // A word, a number with a trailing letter, and a file without the tag: none may change the
        // false read above.
        for (const char* odd : {"<doubleDraw>maybe</doubleDraw>", "<doubleDraw>1x</doubleDraw>",
                                "<nameFontSize>6</nameFontSize>"}) {
            writeBytes(t.folder() + "virlo.cfg", odd);
            readConfig(*t.app);
            QVERIFY2(!t.app->state.doubleDraw, odd);
        }
    }

    void emptyFileIsReplacedByTheDefault() {
        test::TestApp t;
        writeBytes(t.folder() + "virlo.cfg", "");
        t.start();
        QCOMPARE(*readFileBytes(t.folder() + "virlo.cfg"), defaultConfigText());
        // The default text is not only written but also applied: left unread, the width would be
        // 0, as in the cases above.
        QCOMPARE(t.app->state.maximumCellWidth, 50.0f);
    }

    void emptyFontNameKeepsTheBoardFont() {
        test::TestApp t;
        writeBytes(t.folder() + "virlo.cfg", "<fontName></fontName><nameFontSize>6</nameFontSize>");
        t.start();
        QCOMPARE(t.app->canvas.fontName(), "Arial");
    }

    void unwritableProgramFolderUsesTheUserFolder() {
        QTemporaryDir home;
        ConfigHome configHome(home.path().toUtf8());
        test::TestApp t;
        StartupEnvironment env;
        // The folder does not exist, so no file can be made beside the program and the fallback is
        // taken.
        env.programPath = t.folder() + "missing/folder/virlo";
        startUp(*t.app, env);
        std::string fallback = home.path().toStdString() + "/virlo/virlo.cfg";
        QCOMPARE(t.app->state.configPath, fallback);
        QCOMPARE(*readFileBytes(fallback), defaultConfigText());
        QCOMPARE(t.app->state.maximumCellWidth, 50.0f);
        // The flag stays false because the fallback succeeded; the next test, where both places
        // fail, expects it set.
        QVERIFY(!t.app->settingsFallbackReported);
    }

    void nowhereToWriteGoesOnWithTheDefaults() {
        QTemporaryDir home;
        std::string blocker = home.path().toStdString() + "/file";
        writeBytes(blocker, "x"); // a file where the folder would have to be
        ConfigHome configHome(QByteArray::fromStdString(blocker));
        test::TestApp t;
        StartupEnvironment env;
        env.programPath = t.folder() + "missing/virlo";
        startUp(*t.app, env);
        QVERIFY(t.app->settingsFallbackReported);
        QCOMPARE(t.app->state.minimumCellWidth, 25.0f);
        QCOMPARE(t.app->state.actionKey, "k");
        QVERIFY(t.app->state.doubleDraw);
    }

    // Installed (outside a build folder), the program keeps its settings in the user's folder,
    // which is made when missing; a virlo.cfg beside it still wins.
    void installedProgramKeepsItsSettingsInTheUserFolder_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("fileBeside");
        QTest::addColumn<bool>("usesTheUserFolder");
        QTest::newRow("installed") << true << false << true;
        QTest::newRow("installed, a file beside") << true << true << false;
        QTest::newRow("in its build folder") << false << false << false;
    }
    void installedProgramKeepsItsSettingsInTheUserFolder() {
        QFETCH(bool, installed);
        QFETCH(bool, fileBeside);
        QFETCH(bool, usesTheUserFolder);
        QTemporaryDir home;
        // This folder does not exist yet, so start-up has to create it along with the virlo folder
        // inside it.
        ConfigHome configHome(home.path().toUtf8() + "/not yet");
        test::TestApp t;
        const std::string beside = t.folder() + "virlo.cfg";
        if (fileBeside)
            writeBytes(beside, "<actionKey>q</actionKey>");
        StartupEnvironment env;
        env.programPath = t.folder() + "virlo";
        env.installed = installed;
        startUp(*t.app, env);
        const std::string user = home.path().toStdString() + "/not yet/virlo/virlo.cfg";
        QCOMPARE(t.app->state.configPath, usesTheUserFolder ? user : beside);
        // Checked in both directions: when the file beside the program is used, none may be left
        // in the user's folder.
        QCOMPARE(QFile::exists(QString::fromStdString(user)), usesTheUserFolder);
        QCOMPARE(*readFileBytes(t.app->state.configPath),
                 fileBeside ? std::string("<actionKey>q</actionKey>") : defaultConfigText());
        QCOMPARE(t.app->state.actionKey, fileBeside ? "q" : "k");
        QVERIFY(!t.app->settingsFallbackReported);
    }

    // The running program's arguments are its bytes, joined by spaces; it counts as installed
    // unless a build tree's CMakeCache.txt is in its folder or one above.
    void environmentOfTheRunningProgram_data() {
        QTest::addColumn<QString>("programIn");
        QTest::addColumn<bool>("installed");
        QTest::newRow("beside the cache") << "build/" << false;
        QTest::newRow("below the cache") << "build/src/" << false;
        QTest::newRow("outside any build") << "prefix/bin/" << true;
    }
    void environmentOfTheRunningProgram() {
        QFETCH(QString, programIn);
        QFETCH(bool, installed);
        QTemporaryDir root;
        const std::string base = root.path().toStdString() + "/";
        QDir().mkpath(root.path() + "/build/src");
        QDir().mkpath(root.path() + "/prefix/bin");
        writeBytes(base + "build/CMakeCache.txt", "# cache\n");
        QDir().mkpath(root.path() + "/prefix/CMakeCache.txt"); // a folder, not a build's cache
        // The escape ends after f8, as n is no hex digit, giving one byte that is not valid UTF-8.
        // It must come through unchanged, so the arguments cannot pass through a text conversion.
        const char* argv[] = {"virlo", "my plans/l\xf8nn", "x.vlp"};
        const StartupEnvironment env =
            startupEnvironment(base + programIn.toStdString() + "virlo", 3, argv);
        QCOMPARE(env.commandLine, std::string("my plans/l\xf8nn x.vlp"));
        QCOMPARE(env.installed, installed);
        // With a count of 1 only the program's name is an argument, so the command line is empty
        // although the array holds more entries.
        QCOMPARE(startupEnvironment("/usr/bin/virlo", 1, argv).commandLine, "");
    }

    // The path is cut just after its last slash, so a file name can be appended directly. Without
    // a slash the folder is empty, and a path already ending in one comes back whole.
    void directoryOfKeepsTheFinalSeparator_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("program") << "/opt/tool/run"
                                 << "/opt/tool/";
        QTest::newRow("root") << "/run"
                              << "/";
        QTest::newRow("bare name") << "run"
                                   << "";
        QTest::newRow("folder") << "a/b/"
                                << "a/b/";
    }
    void directoryOfKeepsTheFinalSeparator() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(QString::fromStdString(directoryOf(path.toStdString())), folder);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in a source file
// rather than a header.
VIRLO_TEST(StartupTest)
#include "startup_test.moc"
