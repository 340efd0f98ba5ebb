/*
 * Drives the window that tells how a plan differs from the code, both as a comparison page with a
 * button for marking missing methods and as the page of a single method. A fixture puts four cells
 * on the board and builds in memory a code tree that defines two of them. The comparison of the
 * two becomes HTML and a list of missing cells, which are handed to the window together. The tests
 * then press the window's buttons and look at the selection, the shown part of the board and
 * whether the main window takes input again.
 */
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "board/editfixture.h"
#include "board/hittest.h"
#include "board/redraw/redraw.h"
#include "board/selection.h"
#include "board/viewport.h"
#include "code/codecomparison.h"
#include "export/qt/methodinfoform.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// A plan of four methods, two of them not in the code: "uttak" far off on the board.
struct ComparedPlan {
    ComparedPlan() {
        QApplication::setActiveWindow(gui.window.get());
        test::addCell(app(), "innskudd", 20, 20);
        test::addCell(app(), "uttak", 3000, 2500);
        test::addCell(app(), "rente", 80, 20);
        test::addCell(app(), "saldo", 20, 80);
        redrawAll(app());
        tree.folder = "/bank/";
        tree.counts.filesRead = 1;
        // Only cells 0 and 2 get a definition, which leaves cells 1 and 3 as the missing ones.
        for (const char* name : {"innskudd", "rente"}) {
            CodeDefinition d;
            d.qualifiedName = name;
            d.parameters = "()";
            d.file = "bank.py";
            d.line = 1;
            tree.definitions.push_back(d);
        }
    }
    App& app() { return *gui.app; }
    void showComparison() {
        const CodeComparison c = compareWithCode(app().store, tree);
        app().windows.showComparison(comparisonHtml(app(), c, tree), c.missingCells);
    }
    // Hidden windows are searched too, so a test can still ask the form whether it is visible
    // after it has closed. Null until the form has been made.
    MethodInfoForm* form() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "methodInfoForm")
                return qobject_cast<MethodInfoForm*>(w);
        return nullptr;
    }
    // Needs the form to exist, so a page must have been shown first.
    QPushButton* button(const char* name) { return form()->findChild<QPushButton*>(name); }

    test::GuiApp gui;
    CodeTree tree;
};

// Touching edges count as inside: 10 to 20 is held by 0 to 20, while 10 to 21 is not.
bool holds(Box outer, Box inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && inner.x2 <= outer.x2 &&
           inner.y2 <= outer.y2;
}

} // namespace

class ComparisonWindowTest : public QObject {
    Q_OBJECT
private slots:
    void markInBoardSelectsTheMissingMethods() {
        ComparedPlan p;
        // The starting selection shares no cell with the expected one, so a mark that merely added
        // to it would be caught.
        selectCells(p.app(), {0, 2}, 0);
        p.showComparison();
        MethodInfoForm* form = p.form();
        QVERIFY(form && form->isVisible());
        QVERIFY(!p.gui.window->isEnabled());
        const QString text = form->findChild<QTextBrowser*>("methodInfoBox")->toPlainText();
        QVERIFY2(text.contains("Planlagt, men ikke definert (2)") && text.contains("uttak") &&
                     text.contains("saldo"),
                 qPrintable(text));
        QPushButton* mark = p.button("markInBoard");
        QPushButton* ok = p.button("Command1");
        QVERIFY(mark->isVisible() && mark->isEnabled());
        QCOMPARE(mark->text(), "&Merk i brettet");
        QVERIFY(ok->isVisible());
        QVERIFY(!ok->geometry().intersects(mark->geometry()));
        QVERIFY(form->rect().contains(mark->geometry()));
        // Cell 1 has to start out of view, or finding it in view after the click would prove
        // nothing about scrolling.
        QVERIFY(!holds(shownBoardArea(p.app()), drawnCellBox(p.app(), 1)));

        QTest::mouseClick(mark, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QVERIFY(p.gui.window->isEnabled());
        QCOMPARE(selectedCells(p.app().state), (std::vector<int>{1, 3}));
        QCOMPARE(p.app().state.selectedCell, 1);
        QVERIFY(holds(shownBoardArea(p.app()), drawnCellBox(p.app(), 1)));
    }

    // With nothing missing there is nothing to mark; a method's page shows OK alone again.
    void nothingToMarkAndTheMethodPage() {
        ComparedPlan p;
        // The higher index goes first, so that this removal cannot shift the one the next line
        // uses.
        p.app().store.removeMethod(3);
        p.app().store.removeMethod(1);
        redrawAll(p.app());
        p.showComparison();
        QVERIFY(!p.button("markInBoard")->isEnabled());
        QVERIFY(p.form()
                    ->findChild<QTextBrowser*>("methodInfoBox")
                    ->toPlainText()
                    .contains("Planen og koden stemmer overens."));
        QTest::mouseClick(p.button("Command1"), Qt::LeftButton);
        QVERIFY(!p.form()->isVisible());
        QVERIFY(p.gui.window->isEnabled());

        // The working directory belongs to the whole process, so it is put back for the tests that
        // follow.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(p.gui.dir.path());
        p.app().state.selectedCell = 0;
        p.app().windows.showMethodInfo();
        QVERIFY(p.form()->isVisible());
        QVERIFY(p.button("markInBoard")->isHidden());
        QVERIFY(p.form()
                    ->findChild<QTextBrowser*>("methodInfoBox")
                    ->toPlainText()
                    .startsWith("innskudd"));
        QTest::keyClick(p.form(), Qt::Key_Escape);
        QDir::setCurrent(previous);
        QVERIFY(p.gui.window->isEnabled());
    }
};

VIRLO_TEST(ComparisonWindowTest)
#include "comparison_window_test.moc"
