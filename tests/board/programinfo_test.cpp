/*
 * Checks the dialog for the project's name and description through its two calls.
 * programInfoOpened hands out the stored texts and disables the main window; programInfoClosed
 * either stores the new texts, enables the window and marks the project unsaved, or returns an
 * error and changes nothing. The tests run each pair on a started TestApp and read the outcome
 * from the store, the saved flag and the scripted toolkit.
 */
#include <QTest>

#include "board/programinfo.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

class ProgramInfoTest : public QObject {
    Q_OBJECT
private slots:
    void projectTextsGoOutAndComeBack() {
        test::TestApp b;
        b.start();
        b.app->store.projectName = "Lager";
        // The line break must come through as \r\n, both here and in the texts handed out.
        b.app->store.projectDescription = "linje 1\r\nlinje 2";
        const ProgramTexts shown = programInfoOpened(*b.app);
        QVERIFY(!b.toolkit.enabled);
        QCOMPARE(shown.name, "Lager");
        QCOMPARE(shown.description, "linje 1\r\nlinje 2");
        // Opening alone must not mark the project as changed; only closing does.
        QVERIFY(b.app->state.isSaved);

        // An empty description is accepted and replaces the old one; it doesn't mean that the old
        // text is kept.
        programInfoClosed(*b.app, {"Butikk", ""});
        QCOMPARE(b.app->store.projectName, "Butikk");
        QCOMPARE(b.app->store.projectDescription, "");
        QVERIFY(b.toolkit.enabled);
        QCOMPARE(b.toolkit.focusCount, 1);
        QVERIFY(!b.app->state.isSaved);

        // Closing marks the project changed also when nothing was typed.
        b.app->state.isSaved = true;
        programInfoClosed(*b.app, programInfoOpened(*b.app));
        QVERIFY(!b.app->state.isSaved);
        QCOMPARE(b.app->store.projectName, "Butikk");
    }

    // The texts come first in the file, so any tag its reader looks for would move the settings
    // or start an element early; the dialog stays open and the project as it was.
    void filesTagsAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("mark");
        QTest::newRow("name ends itself") << "a</projectName>b"
                                          << ""
                                          << "</projectName>";
        QTest::newRow("description holds a setting") << ""
                                                     << "linje\r\n<minimumCellWidth> 0"
                                                     << "<minimumCellWidth>";
        QTest::newRow("name holds the font's end") << "</fontName>"
                                                   << ""
                                                   << "</fontName>";
        QTest::newRow("description starts a method") << "P"
                                                     << "<userMethod>"
                                                     << "<userMethod>";
        // The mark has no closing bracket, so the start of the tag is enough for a refusal,
        // whatever follows it.
        QTest::newRow("name starts a long description") << "<longDescription"
                                                        << ""
                                                        << "<longDescription";
    }
    void filesTagsAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, mark);
        test::TestApp b;
        b.start();
        b.app->store.projectName = "Lager";
        b.app->store.projectDescription = "d";
        programInfoOpened(*b.app);
        auto error = programInfoClosed(*b.app, {name.toStdString(), description.toStdString()});
        // Must come before the error is dereferenced: on failure QVERIFY leaves the test, so an
        // empty result is never read.
        QVERIFY(error);
        QCOMPARE(QString::fromStdString(*error),
                 "Feil: Navn og beskrivelse kan ikke inneholde '" + mark + "'!");
        QCOMPARE(b.toolkit.beeps, 1);
        QCOMPARE(b.app->store.projectName, "Lager");
        QCOMPARE(b.app->store.projectDescription, "d");
        // Still disabled because the dialog stays open after a refusal, and still saved because
        // neither text was stored.
        QVERIFY(!b.toolkit.enabled);
        QVERIFY(b.app->state.isSaved);
    }

    // Record tags mean nothing outside a record, and the project's texts are in none.
    void recordTagsAreTaken() {
        test::TestApp b;
        b.start();
        programInfoOpened(*b.app);
        // An empty result means that the texts were taken. Both have the form of tags, so this
        // guards against refusing everything in angle brackets.
        QVERIFY(!programInfoClosed(*b.app, {"<methodName>", "</linkSource>"}));
        QCOMPARE(b.app->store.projectName, "<methodName>");
        QVERIFY(b.toolkit.enabled);
    }
};

VIRLO_TEST(ProgramInfoTest)
#include "programinfo_test.moc"
