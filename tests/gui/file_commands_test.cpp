/*
 * Drives the file menu and the closing of the main window. The tests change the app state or
 * trigger an item, then read the outcome from the window's visibility and the toolkit's request to
 * end, which must change together.
 */
#include <QAction>
#include <QTest>

#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void fileItemsAreConnected() {
        test::GuiApp gui;
        for (const char* name :
             {"newproject", "openproject", "saveProject", "saveProjectAs", "exitprogram"}) {
            QAction* item = gui.window->item(name);
            QVERIFY2(item && item->isEnabled(), name);
        }
    }

    void closingWithUnsavedChangesAsksFirst() {
        test::GuiApp gui;
        gui.app->state.markModified();
        QString text;
        QString title;
        // The answer is set up before close(), since the question comes up inside that call.
        test::answerNextMessageBox("Avbryt", &text, &title);
        gui.window->close();
        QCOMPARE(text,
                 "Du har gjort endringer siden du sist lagret. Vil du lagre før du avslutter?");
        QCOMPARE(title, "Advarsel");
        QVERIFY(gui.window->isVisible());
        QVERIFY(!gui.toolkit.endRequested());
        QVERIFY(!gui.app->state.isSaved);

        // Emptied so that the non-empty check below proves a second question was asked, rather
        // than seeing the first one's text.
        text.clear();
        test::answerNextMessageBox("Nei", &text);
        gui.window->close();
        QVERIFY(!text.isEmpty());
        QVERIFY(!gui.window->isVisible());
        QVERIFY(gui.toolkit.endRequested());
    }

    void quitWithoutChangesClosesAtOnce() {
        test::GuiApp gui;
        gui.window->item("exitprogram")->trigger();
        QVERIFY(!gui.window->isVisible());
        QVERIFY(gui.toolkit.endRequested());
    }
};

VIRLO_TEST(FileCommandsTest)
#include "file_commands_test.moc"
