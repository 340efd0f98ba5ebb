// Every menu item and shortcut against the command it runs, the edit items greyed while they
// cannot act, and the shortcuts held back while a secondary window has the main window disabled.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "board/editfixture.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/methodeditor.h"
#include "board/redraw/redraw.h"
#include "board/selection.h"
#include "board/stylekeys.h"
#include "core/records.h"
#include "support/guiapp.h"
#include "support/testmain.h"
#include "ui/menutree.h"

using namespace virlo;

namespace {

// What a command can be seen to have done.
struct Seen {
    float zoom = 0;
    int cells = 0;
    int selected = 0;
    std::string cell; // the record of the first cell
    float left = 0, top = 0, width = 0, height = 0;
    QString clipboardText;
    QString clipboardMethods; // the plan's text of copied methods
    bool clipboardImage = false;
    QStringList windows; // visible top-level windows besides the main window
    QString modalDialog; // the modal dialog that opened, if any
    bool ended = false;
    bool findFieldShown = false; // the find bar's field, shown
    bool overviewShown = false;

    bool operator==(const Seen&) const = default;
};

// One cell A, selected, on a board moved off the window's corner, saved, as if just opened: no
// step to undo or redo, and an empty clipboard.
struct Program {
    Program() {
        App& a = app();
        test::addCell(a, "A", 20, 20);
        redrawAll(a);
        a.state.selectedCell = 0;
        a.canvas.move(5, 5);
        a.state.isSaved = true;
        // A history from here on, as an open starts one afresh. The old one goes first: going
        // after, it would take the lists' observer with it.
        a.history.reset();
        keepEditHistory(a);
        initialCell = a.store.itemList.line(0);
        QGuiApplication::clipboard()->clear();
        QApplication::setActiveWindow(gui.window.get());
    }
    App& app() { return *gui.app; }

    // The item chosen as from its menu, once the program has been idle.
    void choose(const char* name) {
        QVERIFY(test::untilIdle());
        QAction* action = gui.window->item(name);
        QVERIFY2(action->isEnabled(), name);
        action->trigger();
    }

    Seen seen() {
        App& a = app();
        Seen s;
        s.zoom = a.state.zoomFactor;
        s.cells = a.store.itemList.count();
        s.selected = selectedCellCount(a.state);
        s.cell = s.cells > 0 ? a.store.itemList.line(0) : std::string();
        s.left = a.canvas.left();
        s.top = a.canvas.top();
        s.width = a.canvas.width();
        s.height = a.canvas.height();
        s.clipboardText = QGuiApplication::clipboard()->text();
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        s.clipboardImage = clipboard && clipboard->hasImage();
        if (clipboard)
            s.clipboardMethods = QString::fromUtf8(clipboard->data(kProjectMimeType));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != gui.window.get() && w->isVisible() && w->isWindow() &&
                !w->objectName().isEmpty())
                s.windows << w->objectName();
        s.windows.sort();
        s.modalDialog = modalDialog;
        s.ended = gui.toolkit.endRequested();
        const auto shown = [this](const char* name) {
            auto* w = gui.window->findChild<QWidget*>(name);
            return w && w->isVisible();
        };
        s.findFieldShown = shown("findField");
        s.overviewShown = shown("overview");
        return s;
    }

    // Runs act with every modal dialog it opens noted and cancelled.
    void run(const std::function<void()>& act) {
        QTimer dismisser;
        dismisser.setInterval(0);
        QObject::connect(&dismisser, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // A message box has no name of its own.
                modalDialog = d->objectName().isEmpty() ? QString(d->metaObject()->className())
                                                        : d->objectName();
                d->reject();
            }
        });
        dismisser.start();
        act();
        QApplication::processEvents();
    }

    test::GuiApp gui;
    QString modalDialog;
    std::string initialCell; // A's record as the fixture made it
    std::string editedCell;  // A's record after a preparation's edit
};

QKeyCombination keyOf(const QString& shortcut) {
    return QKeySequence(shortcut)[0];
}

void press(QWidget* target, QKeyCombination key) {
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

const MenuEntry& entryNamed(const std::string& name) {
    for (const MenuEntry& e : menuTree())
        if (name == e.name)
            return e;
    qFatal("no menu item %s", name.c_str());
}

// Every key of the item: its shortcut and the further ones.
QStringList keysOf(const MenuEntry& e) {
    QStringList keys = QString::fromUtf8(e.moreShortcuts).split('|', Qt::SkipEmptyParts);
    if (*e.shortcut)
        keys.prepend(QString::fromUtf8(e.shortcut));
    return keys;
}

// What the program needs before an edit item can act: something done, or undone, or copied.
using Preparation = std::function<void(Program&)>;

void colourA(Program& p) {
    p.choose("setColorMenu4");
    p.editedCell = p.app().store.itemList.line(0);
    QVERIFY(p.editedCell != p.initialCell);
}

void colourAndUndo(Program& p) {
    colourA(p);
    p.choose("undoMenu");
}

const std::map<std::string, Preparation>& preparations() {
    static const std::map<std::string, Preparation> table{
        {"undoMenu", colourA},
        {"redoMenu", colourAndUndo},
        {"pasteMenu", [](Program& p) { p.choose("copyMethodsMenu"); }},
        // A second cell, above A and used by it: arranging puts it below.
        {"arrangeBoardMenu",
         [](Program& p) {
             test::addCell(p.app(), "B", 80, 0);
             p.app().store.addLink(makeLinkRecord("A", "B"));
             redrawAll(p.app());
         }},
        {"selectAllMenu",
         [](Program& p) {
             test::addCell(p.app(), "B", 80, 20);
             redrawAll(p.app());
         }},
    };
    return table;
}

// What each available item must be seen to do, from the state before it ran.
using Check = std::function<void(Program&, const Seen& before, const Seen& after)>;

Check opens(const QString& dialog) {
    return
        [dialog](Program&, const Seen&, const Seen& after) { QCOMPARE(after.modalDialog, dialog); };
}

Check shows(const QString& window) {
    return [window](Program&, const Seen&, const Seen& after) {
        QVERIFY2(after.windows.contains(window), qPrintable(after.windows.join(',')));
    };
}

// The colour and fill items are the board's keys: the cell put back as it was and given the
// key must come out as the item left it.
Check sameAsKey(int keyCode, int shift) {
    return [keyCode, shift](Program& p, const Seen& before, const Seen& after) {
        p.app().store.itemList.replace(0, before.cell);
        canvas_KeyDown(p.app(), keyCode, shift);
        QCOMPARE(after.cell, p.app().store.itemList.line(0));
    };
}

void opensFindBar(Program&, const Seen& before, const Seen& after) {
    QVERIFY(!before.findFieldShown);
    QVERIFY(after.findFieldShown);
    QCOMPARE(QApplication::focusWidget()->objectName(), "findField");
}

const std::map<std::string, Check>& checks() {
    static const std::map<std::string, Check> table = [] {
        std::map<std::string, Check> t{
            {"newproject", [](Program&, const Seen&, const Seen& a) { QCOMPARE(a.cells, 0); }},
            {"openproject", opens("openFileDialog")},
            {"saveProject", opens("saveFileDialog")},
            {"saveProjectAs", opens("saveFileDialog")},
            {"saveAsPictureMenu", opens("saveFileDialog")},
            {"saveAsTextMenu", opens("saveFileDialog")},
            {"saveAsHTMLMenu", opens("saveFileDialog")},
            {"exitprogram", [](Program&, const Seen&, const Seen& a) { QVERIFY(a.ended); }},
            {"zomminmenu", [](Program&, const Seen&, const Seen& a) { QCOMPARE(a.zoom, 2.5f); }},
            {"zoomoutmenu", [](Program&, const Seen&, const Seen& a) { QCOMPARE(a.zoom, 1.5f); }},
            {"editClass", shows("programInfoForm")},
            {"compress",
             [](Program&, const Seen& b, const Seen& a) {
                 QVERIFY(a.width != b.width || a.height != b.height);
             }},
            {"copyscheme", [](Program&, const Seen&,
                              const Seen& a) { QVERIFY(a.clipboardText.startsWith("Metode: A")); }},
            {"copypicture",
             [](Program&, const Seen&, const Seen& a) { QVERIFY(a.clipboardImage); }},
            {"resetview",
             [](Program&, const Seen&, const Seen& a) {
                 QCOMPARE(a.left, 0.f);
                 QCOMPARE(a.top, 0.f);
             }},
            {"cellInfoMenu", shows("methodInfoForm")},
            {"aboutmenu", shows("aboutForm")},
            // With nothing to look for yet, going to the next or previous match asks for it.
            {"findMenu", opensFindBar},
            {"findNextMenu", opensFindBar},
            {"findPreviousMenu", opensFindBar},
            {"skeletonMenu", opens("saveFileDialog")},
            {"importCodeMenu", opens("folderDialog")},
            {"compareCodeMenu", opens("folderDialog")},
            {"arrangeBoardMenu",
             [](Program& p, const Seen&, const Seen&) {
                 const float aBottom = numberValue(test::cellField(p.app(), 0, "positionY"));
                 QVERIFY(numberValue(test::cellField(p.app(), 1, "positionY")) > aBottom);
                 QVERIFY(!p.app().state.isSaved);
             }},
            {"overviewMenu",
             [](Program&, const Seen& b, const Seen& a) {
                 QVERIFY(!b.overviewShown);
                 QVERIFY(a.overviewShown);
             }},
            {"undoMenu",
             [](Program& p, const Seen& b, const Seen& a) {
                 QCOMPARE(b.cell, p.editedCell);
                 QCOMPARE(a.cell, p.initialCell);
             }},
            {"redoMenu",
             [](Program& p, const Seen& b, const Seen& a) {
                 QCOMPARE(b.cell, p.initialCell);
                 QCOMPARE(a.cell, p.editedCell);
             }},
            // Cut asks nothing: undo brings the cells back.
            {"cutMenu",
             [](Program&, const Seen&, const Seen& a) {
                 QCOMPARE(a.cells, 0);
                 QVERIFY(a.clipboardMethods.contains("<methodName>A</methodName>"));
                 QVERIFY(a.clipboardText.startsWith("Metode: A"));
                 QCOMPARE(a.modalDialog, QString());
             }},
            {"copyMethodsMenu",
             [](Program&, const Seen& b, const Seen& a) {
                 QCOMPARE(a.cells, 1);
                 QCOMPARE(a.cell, b.cell);
                 QVERIFY(a.clipboardMethods.contains("<methodName>A</methodName>"));
                 QVERIFY(a.clipboardText.startsWith("Metode: A"));
                 QVERIFY(!a.clipboardImage);
             }},
            {"pasteMenu",
             [](Program& p, const Seen&, const Seen& a) {
                 QCOMPARE(a.cells, 2);
                 QCOMPARE(test::cellField(p.app(), 1, "methodName"), "A (2)");
                 QCOMPARE(p.app().state.selectedCell, 1);
             }},
            {"duplicateMenu",
             [](Program& p, const Seen& b, const Seen& a) {
                 QCOMPARE(a.cells, 2);
                 QCOMPARE(test::cellField(p.app(), 1, "methodName"), "A (2)");
                 QCOMPARE(numberValue(test::cellField(p.app(), 1, "positionX")),
                          numberValue(test::cellField(p.app(), 0, "positionX")) + 20);
                 QCOMPARE(a.clipboardMethods, b.clipboardMethods);
             }},
            {"selectAllMenu",
             [](Program&, const Seen& b, const Seen& a) {
                 QCOMPARE(b.selected, 1);
                 QCOMPARE(a.selected, 2);
             }},
        };
        for (const StyleKey& key : styleKeys())
            t[key.menuItem] = sameAsKey(key.keyCode(), key.shift());
        return t;
    }();
    return table;
}

// Opens the secondary window of that name as the user would and gives it back once shown.
QWidget* openSecondary(Program& p, const QString& window) {
    if (window == "addMethodForm")
        canvas_DblClick(p.app());
    else if (window == "programInfoForm")
        p.gui.window->item("editClass")->trigger();
    else if (window == "methodInfoForm")
        p.gui.window->item("cellInfoMenu")->trigger();
    else
        p.gui.window->item("aboutmenu")->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void everyItemRunsItsCommand_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key"); // empty: chosen from the menu
        auto tree = menuTree();
        for (size_t i = 0; i < tree.size(); ++i) {
            const MenuEntry& e = tree[i];
            if (opensSubmenu(i))
                continue;
            QTest::addRow("%s", e.name) << QString(e.name) << QString();
            for (const QString& key : keysOf(e))
                QTest::addRow("%s by %s", e.name, qPrintable(key)) << QString(e.name) << key;
        }
    }
    void everyItemRunsItsCommand() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        const std::string item = name.toStdString();
        const MenuEntry& entry = entryNamed(item);
        Program p;
        if (auto prepare = preparations().find(item); prepare != preparations().end())
            prepare->second(p);
        QVERIFY(test::untilIdle());
        QAction* action = p.gui.window->item(item);
        QVERIFY(action);
        QCOMPARE(action->isEnabled(), !entry.neverAvailable);
        const Seen before = p.seen();
        p.run([&] {
            if (key.isEmpty())
                action->trigger();
            else
                press(p.gui.window->board(), keyOf(key));
        });
        const Seen after = p.seen();
        if (entry.neverAvailable) {
            QVERIFY(after == before); // Ctrl+P among them: nothing at all
            return;
        }
        auto check = checks().find(item);
        QVERIFY2(check != checks().end(), "an available item without an expected effect");
        check->second(p, before, after);
    }

    // Where undo and copying methods could act, Ctrl+C still copies the board's picture and
    // Ctrl+Z still opens the method information.
    void ctrlCAndCtrlZKeepTheirMeanings() {
        Program p;
        colourA(p);
        QVERIFY(test::untilIdle());
        QVERIFY(p.gui.window->item("undoMenu")->isEnabled());
        QVERIFY(p.gui.window->item("copyMethodsMenu")->isEnabled());
        p.run([&] { press(p.gui.window->board(), keyOf("Ctrl+C")); });
        Seen after = p.seen();
        QVERIFY(after.clipboardImage);
        QCOMPARE(after.clipboardMethods, QString());
        p.run([&] { press(p.gui.window->board(), keyOf("Ctrl+Z")); });
        after = p.seen();
        QVERIFY(after.windows.contains("methodInfoForm"));
        QCOMPARE(after.cell, p.editedCell);
    }

    // Each edit item in situations where it cannot act, greyed, and where it can. A greyed
    // item's keys do nothing at all; an available item's first key runs it.
    void editItemsGreyedWhileTheyCannotAct_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("available");
        const auto row = [](const char* name, const char* situation, bool available) {
            QTest::addRow("%s, %s", name, situation) << name << situation << available;
        };
        row("undoMenu", "fresh", false);
        row("undoMenu", "edited", true);
        row("undoMenu", "edited and undone", false);
        row("undoMenu", "undone and edited again", true);
        row("undoMenu", "edited, then a new project", false);
        row("redoMenu", "fresh", false);
        row("redoMenu", "edited", false);
        row("redoMenu", "edited and undone", true);
        row("redoMenu", "undone and edited again", false);
        for (const char* name : {"cutMenu", "copyMethodsMenu", "duplicateMenu"}) {
            row(name, "fresh", true);
            row(name, "nothing selected", false);
            row(name, "two selected, none current", true);
            row(name, "new project", false);
        }
        row("pasteMenu", "fresh", false);
        row("pasteMenu", "methods copied", true);
        row("pasteMenu", "text copied", true);
        row("pasteMenu", "picture copied", false);
        row("pasteMenu", "clipboard emptied", false);
        row("selectAllMenu", "fresh", true);
        row("selectAllMenu", "nothing selected", true);
        row("selectAllMenu", "new project", false);
    }
    void editItemsGreyedWhileTheyCannotAct() {
        QFETCH(QString, name);
        QFETCH(QString, situation);
        QFETCH(bool, available);
        static const std::map<QString, Preparation> situations{
            {"fresh", [](Program&) {}},
            {"edited", colourA},
            {"edited and undone", colourAndUndo},
            {"undone and edited again",
             [](Program& p) {
                 colourAndUndo(p);
                 p.choose("setColorMenu5");
             }},
            {"edited, then a new project",
             [](Program& p) {
                 colourA(p);
                 p.app().state.isSaved = true; // no question about the change
                 p.choose("newproject");
             }},
            {"new project", [](Program& p) { p.choose("newproject"); }},
            {"nothing selected", [](Program& p) { selectCells(p.app(), {}, -1); }},
            {"two selected, none current",
             [](Program& p) {
                 test::addCell(p.app(), "B", 80, 20);
                 redrawAll(p.app());
                 selectCells(p.app(), {0, 1}, -1);
             }},
            {"methods copied", [](Program& p) { p.choose("copyMethodsMenu"); }},
            {"text copied", [](Program&) { QGuiApplication::clipboard()->setText("hei"); }},
            {"picture copied", [](Program& p) { p.choose("copypicture"); }},
            {"clipboard emptied",
             [](Program& p) {
                 p.choose("copyMethodsMenu");
                 QGuiApplication::clipboard()->clear();
             }},
        };
        Program p;
        situations.at(situation)(p);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(test::untilIdle());
        QAction* action = p.gui.window->item(name.toStdString());
        QCOMPARE(action->isEnabled(), available);
        QSignalSpy triggered(action, &QAction::triggered);
        const QStringList keys = keysOf(entryNamed(name.toStdString()));
        if (available) {
            p.run([&] { press(p.gui.window->board(), keyOf(keys.first())); });
            QCOMPARE(triggered.count(), 1);
            return;
        }
        const Seen before = p.seen();
        for (const QString& key : keys) {
            p.run([&] { press(p.gui.window->board(), keyOf(key)); });
            QVERIFY2(p.seen() == before, qPrintable(key));
        }
        QCOMPARE(triggered.count(), 0);
    }

    void noShortcutActsWhileASecondaryWindowIsOpen_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("method editor") << "addMethodForm";
        QTest::newRow("project information") << "programInfoForm";
        QTest::newRow("method information") << "methodInfoForm";
        QTest::newRow("About") << "aboutForm";
    }
    void noShortcutActsWhileASecondaryWindowIsOpen() {
        QFETCH(QString, window);
        Program p;
        QWidget* secondary = openSecondary(p, window);
        QVERIFY(secondary);
        QVERIFY(!p.gui.window->isEnabled());
        QApplication::setActiveWindow(secondary);
        // Ctrl+C in a text field copies its selected text, as it should, and Ctrl+A selects
        // it all; with nothing selected a copy of anything would be the board's.
        const auto deselect = [secondary] {
            for (QLineEdit* field : secondary->findChildren<QLineEdit*>())
                field->deselect();
        };
        const Seen before = p.seen();
        for (const MenuEntry& e : menuTree()) {
            for (const QString& key : keysOf(e)) {
                p.run([&] {
                    deselect();
                    QWidget* focus = QApplication::focusWidget();
                    press(focus && focus->window() == secondary ? focus : secondary, keyOf(key));
                    // Also where the main window would take it, had it not been disabled.
                    press(p.gui.window->board(), keyOf(key));
                });
                QVERIFY2(p.seen() == before, qPrintable(key));
            }
        }
        QVERIFY(!p.gui.window->isEnabled());
    }

    // The window system sees each secondary window as the main window's own. The disabled
    // main window keeps neither the keyboard nor its close box: either brings the secondary
    // window forward, and the unsaved-changes question is not asked over it.
    void secondaryWindowComesBeforeTheMainWindow_data() {
        noShortcutActsWhileASecondaryWindowIsOpen_data();
    }
    void secondaryWindowComesBeforeTheMainWindow() {
        QFETCH(QString, window);
        bool asked = false;
        Program p;
        p.app().state.isSaved = false;
        p.gui.window->setClosingQuestion([&asked] {
            asked = true;
            return true;
        });
        QWidget* secondary = openSecondary(p, window);
        QVERIFY(secondary);
        QVERIFY(secondary->windowHandle());
        QCOMPARE(secondary->windowHandle()->transientParent(), p.gui.window->windowHandle());

        for (const char* how : {"click", "close box"}) {
            p.gui.window->activateWindow(); // as the window system does on a click
            if (QByteArray(how) == "close box")
                QVERIFY(!p.gui.window->close());
            QTRY_VERIFY2(QApplication::activeWindow() == secondary, how);
            QVERIFY2(QApplication::focusWidget() &&
                         QApplication::focusWidget()->window() == secondary,
                     how);
        }
        QVERIFY(!asked);
        QVERIFY(secondary->isVisible());
        QVERIFY(!p.gui.toolkit.endRequested());
        QVERIFY(!p.gui.window->isEnabled());
    }
};

VIRLO_TEST(CommandsTest)
#include "commands_test.moc"
