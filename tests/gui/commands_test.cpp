// Every menu item and shortcut against the command it runs, and the shortcuts held back while a
// secondary window has the main window disabled.
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "board/editfixture.h"
#include "board/keys.h"
#include "board/methodeditor.h"
#include "board/redraw/redraw.h"
#include "board/stylekeys.h"
#include "support/guiapp.h"
#include "support/testmain.h"
#include "ui/menutree.h"

using namespace virlo;

namespace {

// What a command can be seen to have done.
struct Seen {
    float zoom = 0;
    int cells = 0;
    std::string cell; // the record of the one cell
    float left = 0, top = 0, width = 0, height = 0;
    QString clipboardText;
    bool clipboardImage = false;
    QStringList windows; // visible top-level windows besides the main window
    QString modalDialog; // the modal dialog that opened, if any
    bool ended = false;

    bool operator==(const Seen&) const = default;
};

// One cell A, selected, on a board moved off the window's corner, saved.
struct Program {
    Program() {
        App& a = app();
        test::addCell(a, "A", 20, 20);
        redrawAll(a);
        a.state.selectedCell = 0;
        a.canvas.move(5, 5);
        a.state.isSaved = true;
        QGuiApplication::clipboard()->clear();
        QApplication::setActiveWindow(gui.window.get());
    }
    App& app() { return *gui.app; }

    Seen seen() {
        App& a = app();
        Seen s;
        s.zoom = a.state.zoomFactor;
        s.cells = a.store.itemList.count();
        s.cell = s.cells > 0 ? a.store.itemList.line(0) : std::string();
        s.left = a.canvas.left();
        s.top = a.canvas.top();
        s.width = a.canvas.width();
        s.height = a.canvas.height();
        s.clipboardText = QGuiApplication::clipboard()->text();
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        s.clipboardImage = clipboard && clipboard->hasImage();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != gui.window.get() && w->isVisible() && w->isWindow() &&
                !w->objectName().isEmpty())
                s.windows << w->objectName();
        s.windows.sort();
        s.modalDialog = modalDialog;
        s.ended = gui.toolkit.endRequested();
        return s;
    }

    // Runs act with every modal dialog it opens noted and cancelled.
    void run(const std::function<void()>& act) {
        QTimer dismisser;
        dismisser.setInterval(0);
        QObject::connect(&dismisser, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modalDialog = d->objectName();
                d->reject();
            }
        });
        dismisser.start();
        act();
        QApplication::processEvents();
    }

    test::GuiApp gui;
    QString modalDialog;
};

QKeyCombination keyOf(const char* shortcut) {
    return QKeySequence(QString::fromUtf8(shortcut))[0];
}

void press(QWidget* target, QKeyCombination key) {
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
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

bool opensSubmenu(size_t i) {
    auto tree = menuTree();
    return i + 1 < tree.size() && tree[i + 1].depth > tree[i].depth;
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void everyItemRunsItsCommand_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byShortcut");
        auto tree = menuTree();
        for (size_t i = 0; i < tree.size(); ++i) {
            const MenuEntry& e = tree[i];
            if (opensSubmenu(i))
                continue;
            QTest::addRow("%s", e.name) << QString(e.name) << false;
            if (*e.shortcut)
                QTest::addRow("%s by %s", e.name, e.shortcut) << QString(e.name) << true;
        }
    }
    void everyItemRunsItsCommand() {
        QFETCH(QString, name);
        QFETCH(bool, byShortcut);
        const std::string item = name.toStdString();
        const MenuEntry* entry = nullptr;
        for (const MenuEntry& e : menuTree())
            if (item == e.name)
                entry = &e;
        Program p;
        QAction* action = p.gui.window->item(item);
        QVERIFY(action);
        QCOMPARE(action->isEnabled(), !entry->neverAvailable);
        const Seen before = p.seen();
        p.run([&] {
            if (byShortcut)
                press(p.gui.window->board(), keyOf(entry->shortcut));
            else
                action->trigger();
        });
        const Seen after = p.seen();
        if (entry->neverAvailable) {
            QVERIFY(after == before); // Ctrl+P among them: nothing at all
            return;
        }
        auto check = checks().find(item);
        QVERIFY2(check != checks().end(), "an available item without an expected effect");
        check->second(p, before, after);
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
        // Ctrl+C in a text field copies its selected text, as it should; with nothing selected
        // a copy of anything would be the board's.
        for (QLineEdit* field : secondary->findChildren<QLineEdit*>())
            field->deselect();
        const Seen before = p.seen();
        for (const MenuEntry& e : menuTree()) {
            if (!*e.shortcut)
                continue;
            p.run([&] {
                QWidget* focus = QApplication::focusWidget();
                press(focus && focus->window() == secondary ? focus : secondary, keyOf(e.shortcut));
                // Also where the main window would take it, had it not been disabled.
                press(p.gui.window->board(), keyOf(e.shortcut));
            });
            QVERIFY2(p.seen() == before, e.shortcut);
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
