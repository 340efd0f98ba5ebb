// The selected cell's menu on the real board: the keys that open it, where it opens, its items,
// the methods it lists as linked and going to them, and its commands as one step each.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "board/editfixture.h"
#include "board/hittest.h"
#include "board/redraw/redraw.h"
#include "board/viewport.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// A and B side by side, C far away; A uses B and C, C uses A.
struct Board {
    Board() {
        canvas = gui.window->findChild<BoardWidget*>("canvas");
        test::addCell(app(), "A", 20, 20);
        test::addCell(app(), "B", 80, 20);
        test::addCell(app(), "C", 3000, 2000);
        test::addLinkRecord(app(), "A", "B");
        test::addLinkRecord(app(), "A", "C");
        test::addLinkRecord(app(), "C", "A");
        redrawAll(app());
        app().state.isSaved = true;
    }
    App& app() { return *gui.app; }

    // The cell menu opened for cell i by that key; null when none opened.
    QMenu* openMenu(int i, Qt::Key key = Qt::Key_Menu, Qt::KeyboardModifiers modifiers = {}) {
        selectCellAlone(app(), i);
        QTest::keyClick(canvas, key, modifiers);
        QApplication::processEvents();
        return shownCellMenu();
    }
    static QMenu* shownCellMenu() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && w->objectName() == "cellMenu")
                if (menu->isVisible())
                    return menu;
        return nullptr;
    }

    test::GuiApp gui;
    BoardWidget* canvas = nullptr;
};

QStringList captions(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

QAction* itemOf(const QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

QMenu* submenuOf(const QMenu* menu, const QString& caption) {
    const QAction* action = itemOf(menu, caption);
    return action ? action->menu() : nullptr;
}

} // namespace

class CellMenuTest : public QObject {
    Q_OBJECT
private slots:
    void theKeysOpenItBelowTheCell_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void theKeysOpenItBelowTheCell() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Board b;
        QMenu* menu =
            b.openMenu(1, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        QVERIFY(menu);
        const Box box = drawnCellBox(b.app(), 1);
        const double ppu = b.canvas->pixelsPerUnit();
        const QPoint corner = b.canvas->mapToGlobal(
            QPoint(static_cast<int>(box.x1 * ppu), static_cast<int>(box.y2 * ppu)));
        QVERIFY2((menu->pos() - corner).manhattanLength() <= 2,
                 qPrintable(QString("%1,%2").arg(menu->pos().x()).arg(menu->pos().y())));
        menu->close();
    }

    void nothingSelectedOpensNothing() {
        Board b;
        b.app().state.selectedCell = -1;
        QTest::keyClick(b.canvas, Qt::Key_Menu);
        QApplication::processEvents();
        QVERIFY(!Board::shownCellMenu());
    }

    void itsItems() {
        Board b;
        QMenu* menu = b.openMenu(0);
        QVERIFY(menu);
        QCOMPARE(captions(menu),
                 QStringList({"&Redigér metode…", "Metode&side", "", "Sett &farge",
                              "Sett f&ylltype", "", "&Slett…", "", "&Bruker", "Brukes &av"}));
        // The colour and fill items as the edit menu has them.
        QCOMPARE(captions(submenuOf(menu, "Sett &farge")),
                 captions(b.gui.window->submenu("setColorMenu")));
        QCOMPARE(captions(submenuOf(menu, "Sett f&ylltype")),
                 captions(b.gui.window->submenu("setFillMenu")));
        QCOMPARE(captions(submenuOf(menu, "&Bruker")), QStringList({"B", "C"}));
        QCOMPARE(captions(submenuOf(menu, "Brukes &av")), QStringList({"C"}));
        menu->close();

        // B uses nothing: that submenu is greyed.
        menu = b.openMenu(1);
        QVERIFY(menu);
        QVERIFY(!itemOf(menu, "&Bruker")->isEnabled());
        QVERIFY(itemOf(menu, "Brukes &av")->isEnabled());
        QCOMPARE(captions(submenuOf(menu, "Brukes &av")), QStringList({"A"}));
        menu->close();
    }

    // Edit opens the editor of the cell as a double click does, the method page the
    // information window as the action key does; either takes the main window's input.
    void itsWindows_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("edit") << "&Redigér metode…"
                              << "addMethodForm"
                              << "Redigere metode";
        QTest::newRow("method page") << "Metode&side"
                                     << "methodInfoForm"
                                     << "";
    }
    void itsWindows() {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, title);
        Board b;
        QMenu* menu = b.openMenu(1);
        QVERIFY(menu);
        itemOf(menu, item)->trigger();
        menu->close();
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == window && w->isVisible())
                shown = w;
        QVERIFY(shown);
        if (!title.isEmpty())
            QCOMPARE(shown->windowTitle(), title);
        QVERIFY(!b.gui.toolkit.mainWindowEnabled());
    }

    // Choosing a method it uses selects that cell alone and centres the board on it.
    void aLinkedMethodIsGoneTo() {
        Board b;
        QMenu* menu = b.openMenu(0);
        QVERIFY(menu);
        itemOf(submenuOf(menu, "&Bruker"), "C")->trigger();
        menu->close();
        QCOMPARE(b.app().state.selectedCell, 2);
        QVERIFY(b.app().state.alsoSelectedCells.empty());
        const Box shown = shownBoardArea(b.app());
        const Box cell = drawnCellBox(b.app(), 2);
        const float unit = 1 / b.app().canvas.unitLength(); // one window unit, in board units
        QVERIFY(std::abs((shown.x1 + shown.x2) - (cell.x1 + cell.x2)) / 2 <= unit);
        QVERIFY(std::abs((shown.y1 + shown.y2) - (cell.y1 + cell.y2)) / 2 <= unit);
        QVERIFY(b.app().state.isSaved);
    }

    // A colour chosen there colours the cell as its key does, one step that undo takes back.
    void aColourColoursTheCell() {
        Board b;
        QMenu* menu = b.openMenu(1);
        QVERIFY(menu);
        itemOf(submenuOf(menu, "Sett &farge"), "Rød (6)")->trigger();
        menu->close();
        QCOMPARE(test::cellField(b.app(), 1, "cellColor"), " 255");
        QCOMPARE(b.app().state.currentColor, 255);
        QVERIFY(!b.app().state.isSaved);
        test::untilIdle();
        b.gui.window->item("undoMenu")->trigger();
        QCOMPARE(test::cellField(b.app(), 1, "cellColor"),
                 test::cellField(b.app(), 0, "cellColor"));
        QVERIFY(b.app().state.isSaved);
    }

    // Delete asks the Delete key's question.
    void deleteAsksFirst() {
        Board b;
        QMenu* menu = b.openMenu(1);
        QVERIFY(menu);
        QString asked;
        test::answerNextMessageBox("Ja", &asked);
        itemOf(menu, "&Slett…")->trigger();
        menu->close();
        QCOMPARE(asked, "Er du sikker på at du vil slette 'B'?");
        QCOMPARE(b.app().store.itemList.count(), 2);
        QCOMPARE(test::cellField(b.app(), 1, "methodName"), "C");
    }
};

VIRLO_TEST(CellMenuTest)
#include "cellmenu_test.moc"
