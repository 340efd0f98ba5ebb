/*
 * Checks the main window's shell, its menus and the About window against fixed expectations. One
 * group of tests compares the built QAction tree with literal rows and with menuTree(), covering
 * captions, shortcuts, parents, order, separators and access keys, and matches the style menus
 * with styleKeys(). The other group sends keys and triggers items, then watches which windows are
 * visible and enabled. Each test that needs a window builds its own GuiApp, so no menu or window
 * state carries over between them.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <map>
#include <string>
#include <string_view>

#include "board/stylekeys.h"
#include "dialogs/aboutform.h"
#include "support/guiapp.h"
#include "support/testmain.h"
#include "ui/menutree.h"

using namespace virlo;

namespace {

// Finds the open About window by its object name among the application's top-level windows, or
// gives null. Visibility is part of the test because a closed window can stay in the list until
// its deletion has been carried out.
QWidget* aboutWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "aboutForm" && w->isVisible())
            return w;
    return nullptr;
}

// Counts the windows where aboutWindow() stops at the first match, so that a second one opened by
// mistake shows up.
int visibleAboutWindows() {
    int n = 0;
    // The conditional takes the whole && expression as its condition, so a window adds 1 when both
    // the name and the visibility hold.
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == "aboutForm" && w->isVisible() ? 1 : 0;
    return n;
}

} // namespace

class MenusTest : public QObject {
    Q_OBJECT
private slots:
    // Pins the fixed start size and the layout: the board fills the client area from its top left
    // corner.
    void mainWindowShell() {
        test::GuiApp gui;
        MainWindow& w = *gui.window;
        QCOMPARE(w.objectName(), "main");
        QCOMPARE(w.windowTitle(), "Virlo");
        const double dpi = w.logicalDpiX();
        QWidget* client = w.clientArea();
        // A twip is 1/1440 inch, so the expected pixels depend on the screen. At 96 dpi the 14505
        // by 9840 twips come to 967 by 656 pixels.
        QCOMPARE(client->width(), twipsToPixels(14505, dpi));
        QCOMPARE(client->height(), twipsToPixels(9840, dpi));
        QWidget* board = w.findChild<QWidget*>("canvas");
        QVERIFY(board);
        QCOMPARE(board->parentWidget(), client);
        QCOMPARE(board->pos(), QPoint(0, 0));
        QCOMPARE(board->size(), client->size());
        // With the board as focus proxy, giving the main window the focus passes it on to the
        // board, where key presses are then received.
        QCOMPARE(w.focusProxy(), board);
    }

    // One row per menu entry. The name is the key the item is looked up by, and an empty parent
    // means that the entry stands on the menu bar itself.
    void menuTreeMatchesTheTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("parent");
        // The ampersand marks the access key and is part of the text a QAction returns, so the
        // captions are written with it.
        QTest::newRow("file") << "filemenu"
                              << "&Fil"
                              << ""
                              << "";
        QTest::newRow("new") << "newproject"
                             << "&Nytt prosjekt"
                             << "Ctrl+N"
                             << "filemenu";
        QTest::newRow("open") << "openproject"
                              << "&Åpne"
                              << "Ctrl+O"
                              << "filemenu";
        QTest::newRow("recent") << "recentMenu"
                                << "N&ylig brukte"
                                << ""
                                << "filemenu";
        QTest::newRow("save") << "saveProject"
                              << "&Lagre"
                              << "Ctrl+S"
                              << "filemenu";
        QTest::newRow("save as") << "saveProjectAs"
                                 << "Lagre &som..."
                                 << "F12"
                                 << "filemenu";
        // The dash entries are items with a caption made of dashes, not Qt separators, so they
        // have names and rows like the others.
        QTest::newRow("dash 1") << "nuttinelse"
                                << "-------------------"
                                << ""
                                << "filemenu";
        QTest::newRow("export") << "exportmenu"
                                << "&Eksportering"
                                << ""
                                << "filemenu";
        // The parent is the submenu directly above the item, here exportmenu, not the filemenu
        // that holds that submenu.
        QTest::newRow("picture") << "saveAsPictureMenu"
                                 << "Lagre som &bilde"
                                 << ""
                                 << "exportmenu";
        QTest::newRow("text") << "saveAsTextMenu"
                              << "Lagre som &tekst"
                              << ""
                              << "exportmenu";
        QTest::newRow("html") << "saveAsHTMLMenu"
                              << "Lagre som &HTML"
                              << ""
                              << "exportmenu";
        // The shortcut is registered although the item is greyed; ctrlPDoesNothing checks what
        // comes of pressing it.
        QTest::newRow("print") << "printproject"
                               << "Skriv &ut.."
                               << "Ctrl+P"
                               << "filemenu";
        QTest::newRow("dash 2") << "nuttin"
                                << "-------------------"
                                << ""
                                << "filemenu";
        QTest::newRow("exit") << "exitprogram"
                              << "&Avslutt programmet"
                              << ""
                              << "filemenu";
        QTest::newRow("tools") << "toolsmenu"
                               << "&Redigér"
                               << ""
                               << "";
        // The plus sign is caption text and not a shortcut of the action, which is why the
        // shortcut column is empty.
        QTest::newRow("zoom in") << "zomminmenu"
                                 << "Zoom &inn (+)"
                                 << ""
                                 << "toolsmenu";
        QTest::newRow("zoom out") << "zoomoutmenu"
                                  << "Zoom &ut (-)"
                                  << ""
                                  << "toolsmenu";
        QTest::newRow("colours") << "setColorMenu"
                                 << "Sett &farge"
                                 << ""
                                 << "toolsmenu";
        // The digit in brackets is caption text too. styleKeysAreTheItemsOfTheStyleMenus ties it
        // to the key that sets the colour, so a changed digit has to change in both places.
        QTest::newRow("grey") << "setColorMenu1"
                              << "Lysegrå (1)"
                              << ""
                              << "setColorMenu";
        QTest::newRow("dark grey") << "setColorMenu2"
                                   << "Mørkegrå (2)"
                                   << ""
                                   << "setColorMenu";
        QTest::newRow("blue") << "setColorMenu3"
                              << "Blå (3)"
                              << ""
                              << "setColorMenu";
        QTest::newRow("green") << "setColorMenu4"
                               << "Grønn (4)"
                               << ""
                               << "setColorMenu";
        QTest::newRow("cyan") << "setColorMenu5"
                              << "Cyan (5)"
                              << ""
                              << "setColorMenu";
        QTest::newRow("red") << "setColorMenu6"
                             << "Rød (6)"
                             << ""
                             << "setColorMenu";
        QTest::newRow("purple") << "setColorMenu7"
                                << "Lilla (7)"
                                << ""
                                << "setColorMenu";
        QTest::newRow("yellow") << "setColorMenu8"
                                << "Gul (8)"
                                << ""
                                << "setColorMenu";
        QTest::newRow("white") << "setColorMenu9"
                               << "Hvit (9)"
                               << ""
                               << "setColorMenu";
        QTest::newRow("fills") << "setFillMenu"
                               << "Sett fylltype"
                               << ""
                               << "toolsmenu";
        // Ctrl+1 stands in the caption while the action itself has no shortcut; the pairing with
        // the key is checked through styleKeys().
        QTest::newRow("solid") << "setFillMenu1"
                               << "Fast (Ctrl+1)"
                               << ""
                               << "setFillMenu";
        QTest::newRow("horizontal") << "setFillMenu2"
                                    << "Horisontale striper (Ctrl+2)"
                                    << ""
                                    << "setFillMenu";
        QTest::newRow("vertical") << "settFillMenu3"
                                  << "Vertikale striper (Ctrl+3)"
                                  << ""
                                  << "setFillMenu";
        QTest::newRow("left diagonal") << "setFillMenu4"
                                       << "Diagonale striper venstre (Ctrl+4)"
                                       << ""
                                       << "setFillMenu";
        QTest::newRow("right diagonal") << "setFillMenu5"
                                        << "Diagonale striper høyre (Ctrl+5)"
                                        << ""
                                        << "setFillMenu";
        QTest::newRow("grid") << "setFillMenu6"
                              << "Rutenett (Ctrl+6)"
                              << ""
                              << "setFillMenu";
        QTest::newRow("cross") << "setFillMenu7"
                               << "Kryss (Ctrl+7)"
                               << ""
                               << "setFillMenu";
        QTest::newRow("project info") << "editClass"
                                      << "Redigér programinfo"
                                      << "Ctrl+I"
                                      << "toolsmenu";
        QTest::newRow("compress") << "compress"
                                  << "Komprimér brett til skjema"
                                  << "Ctrl+K"
                                  << "toolsmenu";
        QTest::newRow("copy text") << "copyscheme"
                                   << "Kopiér skjema som tekst til utklippstavlen"
                                   << "Ctrl+T"
                                   << "toolsmenu";
        // Ctrl+C belongs to copying the picture, so copying methods further down has Ctrl+Ins and
        // Ctrl+Shift+C instead.
        QTest::newRow("copy picture") << "copypicture"
                                      << "Kopiér skjema som bilde til utklippstablen"
                                      << "Ctrl+C"
                                      << "toolsmenu";
        QTest::newRow("reset view") << "resetview"
                                    << "&Nullstill synsfelt"
                                    << "Ctrl+R"
                                    << "toolsmenu";
        // Ctrl+Z opens the info here and does not undo; undoMenu has Alt+Backspace. Giving Ctrl+Z
        // to undo as well would make the shortcut ambiguous.
        QTest::newRow("method info") << "cellInfoMenu"
                                     << "&Metodeinfo/prosjektinfo"
                                     << "Ctrl+Z"
                                     << "toolsmenu";
        QTest::newRow("undo") << "undoMenu"
                              << "&Angre"
                              << "Alt+Backspace"
                              << "toolsmenu";
        // Several shortcuts are joined with a semicolon and a space, in the order they are set on
        // the action. The first is the primary one, so swapping them fails the row.
        QTest::newRow("redo") << "redoMenu"
                              << "&Gjør om"
                              << "Ctrl+Y; Ctrl+Shift+Z"
                              << "toolsmenu";
        QTest::newRow("cut") << "cutMenu"
                             << "&Klipp ut"
                             << "Ctrl+X; Shift+Del"
                             << "toolsmenu";
        QTest::newRow("copy methods") << "copyMethodsMenu"
                                      << "K&opiér metoder"
                                      << "Ctrl+Ins; Ctrl+Shift+C"
                                      << "toolsmenu";
        QTest::newRow("paste") << "pasteMenu"
                               << "&Lim inn"
                               << "Ctrl+V; Shift+Ins"
                               << "toolsmenu";
        QTest::newRow("duplicate") << "duplicateMenu"
                                   << "&Dupliser"
                                   << "Ctrl+D"
                                   << "toolsmenu";
        QTest::newRow("select all") << "selectAllMenu"
                                    << "M&erk alle"
                                    << "Ctrl+A"
                                    << "toolsmenu";
        QTest::newRow("code") << "codemenu"
                              << "&Kode"
                              << ""
                              << "";
        // The caption ends in the single ellipsis character, while the caption of aboutmenu ends
        // in three full stops. The comparison is exact, so the two are not interchangeable.
        QTest::newRow("skeleton") << "skeletonMenu"
                                  << "Lag &kodeskjelett…"
                                  << ""
                                  << "codemenu";
        QTest::newRow("import code") << "importCodeMenu"
                                     << "&Importer plan fra kode…"
                                     << ""
                                     << "codemenu";
        QTest::newRow("compare code") << "compareCodeMenu"
                                      << "&Sammenlign med kode…"
                                      << ""
                                      << "codemenu";
        QTest::newRow("arrange board") << "arrangeBoardMenu"
                                       << "&Ordne brettet"
                                       << ""
                                       << "codemenu";
        QTest::newRow("view") << "viewmenu"
                              << "&Vis"
                              << ""
                              << "";
        // findbar_test.cpp presses the shortcuts of this item and of the two after it, so a change
        // here has to be followed there.
        QTest::newRow("find") << "findMenu"
                              << "&Finn metode…"
                              << "Ctrl+F"
                              << "viewmenu";
        QTest::newRow("find next") << "findNextMenu"
                                   << "Finn &neste"
                                   << "F3"
                                   << "viewmenu";
        QTest::newRow("find previous") << "findPreviousMenu"
                                       << "Finn forri&ge"
                                       << "Shift+F3"
                                       << "viewmenu";
        QTest::newRow("overview") << "overviewMenu"
                                  << "&Oversikt"
                                  << "Ctrl+Shift+O"
                                  << "viewmenu";
        QTest::newRow("help") << "helpmenu"
                              << "&Hjelp"
                              << ""
                              << "";
        QTest::newRow("about") << "aboutmenu"
                               << "&Om..."
                               << "F1"
                               << "helpmenu";
    }
    void menuTreeMatchesTheTable() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, parent);
        test::GuiApp gui;
        // Items and menus are looked up through the same call; for a menu it gives the action that
        // stands for the menu in its parent.
        QAction* action = gui.window->item(name.toStdString());
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        // listToString writes the portable form, with English key names such as Ins and Del, so
        // the rows do not depend on the system's language.
        QCOMPARE(QKeySequence::listToString(action->shortcuts()), shortcut);
        // The item sits in its parent menu, in table order.
        QMenu* parentMenu = gui.window->findChild<QMenu*>(parent);
        // For an entry of the bar the parent name is empty and parentMenu is left unused.
        const QList<QAction*> siblings =
            parent.isEmpty() ? gui.window->menuBar()->actions() : parentMenu->actions();
        // Membership is what is checked here; the position among the siblings is left to
        // menuOrderIsTheTableOrder.
        QVERIFY(siblings.contains(action));
    }

    // Flattens the live menus into a list of object names and compares it with the flat table, so
    // a missing, extra or moved item fails.
    void menuOrderIsTheTableOrder() {
        test::GuiApp gui;
        QStringList shown;
        // The type is spelled out as std::function because the lambda calls itself, which it could
        // not do through an auto variable.
        std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                // Separators have no entry in the table. The dash items pass this test and are
                // listed.
                if (a->isSeparator())
                    continue;
                // The name goes in before the submenu is entered, so a parent precedes its
                // children as in the table: exportmenu, then saveAsPictureMenu.
                shown << a->objectName();
                if (a->menu())
                    walk(a->menu()->actions());
            }
        };
        walk(gui.window->menuBar()->actions());
        QStringList expected;
        for (const MenuEntry& e : menuTree())
            expected << e.name;
        QCOMPARE(shown, expected);
    }

    // Separator bars stand before Angre, Klipp ut, Merk alle, Ordne brettet and Oversikt only;
    // the dash items are
    // ordinary items.
    void separatorsStandBeforeUndoCutAndSelectAll() {
        test::GuiApp gui;
        QStringList after;
        for (QMenu* menu : gui.window->findChildren<QMenu*>()) {
            const QList<QAction*> actions = menu->actions();
            for (qsizetype i = 0; i < actions.size(); ++i) {
                if (!actions[i]->isSeparator())
                    continue;
                // A separator has to stand between two items, not at an end of the menu. The upper
                // bound also keeps the i + 1 used below inside the list.
                QVERIFY2(i > 0 && i + 1 < actions.size(), qPrintable(menu->objectName()));
                QVERIFY(!actions[i + 1]->isSeparator());
                after << actions[i + 1]->objectName();
            }
        }
        // The menus are found in the order of the object tree, so sorting makes the result
        // independent of it; the expected names are alphabetical for that reason.
        after.sort();
        QCOMPARE(after, QStringList({"arrangeBoardMenu", "cutMenu", "overviewMenu", "selectAllMenu",
                                   "undoMenu"}));
    }

    // The letter alone chooses an item of an open menu, so no two items of one menu (nor two
    // menus of the bar) share one; the edit menu's new letters keep clear of i, u, f, N and M.
    void accessKeysAreUniqueInEachMenu() {
        test::GuiApp gui;
        // The menu bar counts as a level of its own, and each menu or submenu is added as another.
        // The same letter may therefore be used again in a different menu.
        QList<QList<QAction*>> levels{gui.window->menuBar()->actions()};
        for (QMenu* menu : gui.window->findChildren<QMenu*>())
            levels << menu->actions();
        for (const QList<QAction*>& actions : levels) {
            std::map<QChar, QString> owner;
            for (QAction* a : actions) {
                const QString text = a->text();
                const qsizetype amp = text.indexOf('&');
                // Captions without a marked letter are passed over, such as those of the colours
                // and the dash items, and so are separators with their empty text.
                if (amp < 0 || amp + 1 >= text.size())
                    continue;
                // Access keys ignore case, so the letters are compared in lower case. In the edit
                // menu "&Klipp ut" holds k, and "K&opiér metoder" therefore uses o.
                const QChar key = text[amp + 1].toLower();
                // try_emplace leaves an existing owner in place and reports fresh as false, so the
                // message can name both the first item and the one that clashes with it.
                const auto [taken, fresh] = owner.try_emplace(key, a->objectName());
                QVERIFY2(fresh, qPrintable(taken->second + " and " + a->objectName() +
                                           " share the key " + key));
            }
        }
    }

    // The items of "Sett farge" and "Sett fylltype" are the style keys, one for one, each
    // caption naming its key: "Blå (3)" the digit 3 alone, "Kryss (Ctrl+7)" Ctrl with 7.
    void styleKeysAreTheItemsOfTheStyleMenus() {
        // Starts with all style keys by item name and loses one for each menu item matched; what
        // remains at the end is a key without an item. The pointers are used after the loop, so
        // the keys must outlive it.
        std::map<std::string, const StyleKey*> withoutItem;
        for (const StyleKey& key : styleKeys())
            withoutItem[key.menuItem] = &key;
        std::string submenu;
        for (const MenuEntry& e : menuTree()) {
            // The table is flat, so a deeper entry belongs to the last entry seen with a depth
            // below 2. For setColorMenu3 that is setColorMenu.
            if (e.depth < 2)
                submenu = e.name;
            if (e.depth < 2 || (submenu != "setColorMenu" && submenu != "setFillMenu"))
                continue;
            const auto found = withoutItem.find(e.name);
            // Because matched keys are erased, this fails for an item without a style key and also
            // for a second item of the same name.
            QVERIFY2(found != withoutItem.end(), e.name);
            const StyleKey& key = *found->second;
            QCOMPARE(key.ctrl, submenu == "setFillMenu");
            // Builds the ending the caption must have: digit 3 without Ctrl gives " (3)", and
            // digit 7 with Ctrl gives " (Ctrl+7)".
            const std::string keyShown =
                (key.ctrl ? " (Ctrl+" : " (") + std::to_string(key.digit) + ")";
            QVERIFY2(std::string_view(e.caption).ends_with(keyShown), e.caption);
            withoutItem.erase(found);
        }
        QStringList left;
        for (const auto& [name, key] : withoutItem)
            left << QString::fromStdString(name);
        QCOMPARE(left, QStringList());
    }

    void neverAvailableItemsAreGreyed() {
        test::GuiApp gui;
        for (const char* name : {"printproject", "nuttinelse", "nuttin"}) {
            QAction* a = gui.window->item(name);
            QVERIFY(!a->isEnabled());
            // Giving an item a command must not make it available, so the state is checked both
            // before and after the call.
            gui.window->setCommand(name, [] { QFAIL("a never-available item ran"); });
            QVERIFY2(!a->isEnabled(), name);
        }
        // A counter-check: an ordinary item is enabled, so the greyed state above does not come
        // from the whole menu being disabled.
        QVERIFY(gui.window->item("aboutmenu")->isEnabled());
    }

    void ctrlPDoesNothing() {
        test::GuiApp gui;
        gui.window->activateWindow();
        // The shortcut belongs to a disabled action, which Qt does not trigger. A dialog would
        // show itself by a disabled main window or an active modal widget.
        QTest::keyClick(gui.window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(gui.window->isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void f1OpensAboutOnce() {
        test::GuiApp gui;
        // Qt matches shortcuts against the active window, so F1 could go unnoticed without this.
        QApplication::setActiveWindow(gui.window.get());
        QTest::keyClick(gui.window->board(), Qt::Key_F1);
        QWidget* about = aboutWindow();
        QVERIFY(about);
        // The main window is disabled while About is open, which blocks it; About itself has to
        // stay enabled or it could not be closed.
        QVERIFY(!gui.window->isEnabled());
        QVERIFY(about->isEnabled());
        QCOMPARE(about->windowTitle(), "Om...");
        QCOMPARE(about->parentWidget(), nullptr);
        const double dpi = about->logicalDpiX();
        // At 96 dpi the 5355 by 7545 twips come to 357 by 503 pixels.
        QCOMPARE(about->size(), QSize(twipsToPixels(5355, dpi), twipsToPixels(7545, dpi)));
        QLabel* name = about->findChild<QLabel*>("programNameLabel");
        QCOMPARE(name->text(), "Virlo");
        QCOMPARE(name->font().pointSize(), 72);
        QCOMPARE(name->font().family(), "Arial");
        QVERIFY(about->findChild<QLabel*>("versionLabel")->text().contains("0.1"));

        // The main window is disabled, so neither F1 nor its menu item opens another.
        QTest::keyClick(gui.window.get(), Qt::Key_F1);
        QTest::keyClick(about, Qt::Key_F1);
        QCOMPARE(visibleAboutWindows(), 1);

        auto* ok = about->findChild<QPushButton*>("Command1");
        QCOMPARE(ok->text(), "OK");
        QTest::mouseClick(ok, Qt::LeftButton);
        // Lets pending events run before the count. A window that is hidden but not yet deleted is
        // not counted, since visibleAboutWindows() looks at visibility.
        QApplication::processEvents();
        QCOMPARE(visibleAboutWindows(), 0);
        QVERIFY(gui.window->isEnabled());
    }

    void closeBoxOfAboutReenablesTheMainWindow() {
        test::GuiApp gui;
        gui.window->item("aboutmenu")->trigger();
        QWidget* about = aboutWindow();
        QVERIFY(about);
        QVERIFY(!gui.window->isEnabled());
        // A QPointer turns null when its object is destroyed, which a plain pointer could not
        // show.
        QPointer<QWidget> closed(about);
        about->close();
        // A deferred delete waits for control to return to the event loop, which does not happen
        // inside this test. Sending those events by hand carries it out now.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gui.window->isEnabled());
        QVERIFY(closed.isNull()); // the window exists only while it is shown
        // Opening it again after the deletion shows that a new window is made and that no pointer
        // to the old one is reused.
        gui.window->item("aboutmenu")->trigger();
        QVERIFY(aboutWindow());
    }
};

VIRLO_TEST(MenusTest)
#include "menus_test.moc"
