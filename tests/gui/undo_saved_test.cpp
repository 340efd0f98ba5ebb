// Undo back to the plan as it was saved, in the real program: it counts as saved again, so
// the recovery copy goes and closing asks nothing; redo makes it changed once more.
#include <QAction>
#include <QDir>
#include <QTest>

#include "board/history.h"
#include "core/records.h"
#include "files/projectcommands.h"
#include "files/recovery.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

class UndoSavedTest : public QObject {
    Q_OBJECT
private slots:
    void undoBackToTheSavedPlanIsAsASave() {
        test::GuiApp gui;
        App& app = *gui.app;
        QVERIFY(app.state.isSaved);
        {
            const UserAction action(app);
            app.store.addMethod(makeItemRecord({" 10", " 10", "Alfa", "", " 16777215", " 0"}), "");
            app.state.markModified();
        }
        QVERIFY(writeRecoveryCopy(app));
        const QDir folder(QString::fromStdString(recoveryFolder()));
        QVERIFY(!folder.isEmpty());

        QVERIFY(test::untilIdle()); // where the items are looked at
        gui.window->item("undoMenu")->trigger();
        QCOMPARE(app.store.itemList.count(), 0);
        QVERIFY(app.state.isSaved);
        QVERIFY(folder.isEmpty());
        QVERIFY(mainWindowClosing(app)); // no question: it would wait for an answer

        QVERIFY(test::untilIdle());
        gui.window->item("redoMenu")->trigger();
        QCOMPARE(app.store.itemList.count(), 1);
        QVERIFY(!app.state.isSaved);
    }
};

VIRLO_TEST(UndoSavedTest)
#include "undo_saved_test.moc"
