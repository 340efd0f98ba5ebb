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
        b.app->store.projectDescription = "linje 1\r\nlinje 2";
        const ProgramTexts shown = programInfoOpened(*b.app);
        QVERIFY(!b.toolkit.enabled);
        QCOMPARE(shown.name, "Lager");
        QCOMPARE(shown.description, "linje 1\r\nlinje 2");
        QVERIFY(b.app->state.isSaved);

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
};

VIRLO_TEST(ProgramInfoTest)
#include "programinfo_test.moc"
