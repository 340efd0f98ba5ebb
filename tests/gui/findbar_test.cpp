#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "board/hittest.h"
#include "board/redraw/redraw.h"
#include "board/viewport.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The program with a plan of four methods far apart, three of which hold "alfa" in one of
// their texts: Alfa in its name, Beta in its summary, Gamma in its procedure.
struct Program {
    Program() {
        addMethod("Gamma", "", "inneholder ALFA", 1200, 900);
        addMethod("Alfa", "", "", 20, 20);
        addMethod("Beta", "alfa beta", "", 600, 400);
        addMethod("Delta", "", "", 40, 500);
        redrawAll(app());
        gui.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui.window.get()));
        field = gui.window->findChild<QLineEdit*>("findField");
        count = gui.window->findChild<QLabel*>("findCount");
        QVERIFY(field && count);
    }
    void addMethod(const std::string& name, const std::string& summary,
                   const std::string& procedure, int x, int y) {
        app().store.addMethod(
            makeItemRecord({numberText(x), numberText(y), name, summary, numberText(kWhite), "0"}),
            procedure);
    }
    App& app() { return *gui.app; }
    std::string selectedName() {
        return getTagValue(app().store.itemList.line(app().state.selectedCell), "methodName");
    }
    // The selected cell's centre is the middle of the client area, within a board unit.
    bool selectedIsCentred() {
        const Box shown = shownBoardArea(app());
        const Box cell = drawnCellBox(app(), app().state.selectedCell);
        return std::abs((shown.x1 + shown.x2) / 2 - (cell.x1 + cell.x2) / 2) <= 1 &&
               std::abs((shown.y1 + shown.y2) / 2 - (cell.y1 + cell.y2) / 2) <= 1;
    }
    QWidget* board() { return gui.window->board(); }

    test::GuiApp gui;
    QLineEdit* field = nullptr;
    QLabel* count = nullptr;
};

} // namespace

class FindBarTest : public QObject {
    Q_OBJECT
private slots:
    void findBarGoesFromMatchToMatch() {
        Program p;
        const float left = p.app().canvas.left(), top = p.app().canvas.top();
        QTest::keyClick(p.board(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(p.field->isVisible());
        QCOMPARE(QApplication::focusWidget(), p.field);
        QCOMPARE(p.count->text(), "");
        // The bar takes its room from the bottom of the client area; the board stays put.
        QCOMPARE(p.app().canvas.left(), left);
        QCOMPARE(p.app().canvas.top(), top);
        auto* close = p.gui.window->findChild<QToolButton*>("findClose");
        QCOMPARE(close->accessibleName(), "Lukk");
        QCOMPARE(close->toolTip(), "Lukk");

        QTest::keyClicks(p.field, "ALFA");
        QCOMPARE(p.count->text(), "1 av 3");
        QCOMPARE(p.selectedName(), "Alfa");
        QVERIFY(p.selectedIsCentred());

        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* count;
            const char* name;
        } steps[] = {
            {Qt::Key_Return, Qt::NoModifier, "2 av 3", "Beta"},
            {Qt::Key_Enter, Qt::KeypadModifier, "3 av 3", "Gamma"},
            {Qt::Key_Return, Qt::NoModifier, "1 av 3", "Alfa"},
            {Qt::Key_Return, Qt::ShiftModifier, "3 av 3", "Gamma"},
            {Qt::Key_F3, Qt::ShiftModifier, "2 av 3", "Beta"},
            {Qt::Key_F3, Qt::NoModifier, "3 av 3", "Gamma"},
            {Qt::Key_F3, Qt::NoModifier, "1 av 3", "Alfa"},
        };
        for (const auto& step : steps) {
            QTest::keyClick(p.field, step.key, step.modifiers);
            QCOMPARE(p.count->text(), step.count);
            QCOMPARE(p.selectedName(), step.name);
            QVERIFY(p.selectedIsCentred());
            // Typing goes on in the field.
            QCOMPARE(QApplication::focusWidget(), p.field);
        }

        QTest::keyClicks(p.field, "x");
        QCOMPARE(p.count->text(), "Ingen treff");
        QCOMPARE(p.selectedName(), "Alfa");
        QTest::keyClick(p.field, Qt::Key_Backspace);
        QCOMPARE(p.count->text(), "1 av 3");

        QTest::keyClick(p.field, Qt::Key_Escape);
        QVERIFY(!p.field->isVisible());
        QCOMPARE(QApplication::focusWidget(), p.board());
    }

    // F3 from the board goes on with the query, opening the bar again; with no query it only
    // opens the bar. The matches are those of the plan as it is after an edit.
    void findNextFromTheBoard() {
        Program p;
        QTest::keyClick(p.board(), Qt::Key_F3);
        QVERIFY(p.field->isVisible());
        QCOMPARE(QApplication::focusWidget(), p.field);
        QCOMPARE(p.app().state.selectedCell, -1);
        QTest::keyClicks(p.field, "alfa");
        QTest::keyClick(p.field, Qt::Key_Escape);
        QCOMPARE(p.selectedName(), "Alfa");

        // Beta gone: its later cells move up a line.
        p.app().store.removeMethod(2);
        QTest::keyClick(p.board(), Qt::Key_F3);
        QVERIFY(p.field->isVisible());
        QCOMPARE(p.count->text(), "2 av 2");
        QCOMPARE(p.selectedName(), "Gamma");
        QTest::keyClick(p.field, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(p.count->text(), "1 av 2");

        // The close button closes it too, and Escape does with the button in the keyboard.
        auto* close = p.gui.window->findChild<QToolButton*>("findClose");
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!p.field->isVisible());
        QCOMPARE(QApplication::focusWidget(), p.board());
        QTest::keyClick(p.board(), Qt::Key_F, Qt::ControlModifier);
        close->setFocus();
        QTest::keyClick(close, Qt::Key_Escape);
        QVERIFY(!p.field->isVisible());
        QCOMPARE(QApplication::focusWidget(), p.board());
    }
};

VIRLO_TEST(FindBarTest)
#include "findbar_test.moc"
