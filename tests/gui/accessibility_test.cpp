/*
 * Puts a small plan on the board of a real window and checks what the board tells an assistive
 * technology, both when asked through its QAccessible interfaces and by the events it sends. A
 * Plan hooks hear into the board's access context, and hear files the events about the board or
 * its cells in the one shared Listener. The tests change the plan by the program's own commands,
 * wait with untilIdle for the events to arrive, then search what was heard. That record keeps
 * growing, so it is cleared before a step whose events are to be told apart. The dialog test needs
 * no Plan and looks only at labels and their fields.
 */
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "board/cellcommands.h"
#include "board/methodeditor.h"
#include "board/redraw/redraw.h"
#include "board/viewport.h"
#include "core/numbers.h"
#include "core/records.h"
#include "files/projectcommands.h"
#include "support/guiapp.h"
#include "support/testmain.h"
#include "ui/boardaccessible.h"

using namespace virlo;

namespace {

// What an assistive technology heard of the board: the event, and the name and place of the
// cell it was about (-1 for the board itself), read as it arrived.
struct Heard {
    QAccessible::Event type;
    QString name;
    // The place at the time of the event. A later deletion moves cells up, so it may not match the
    // list when the test looks.
    int index;
};

// While board is null, hear drops every event.
struct Listener {
    QObject* board = nullptr;
    std::vector<Heard> heard;
};

// The hook is a plain function with no object to carry state, so the record is one static shared
// by all the tests.
Listener& listener() {
    static Listener l;
    return l;
}

// Sorts an event by whose interface it carries. The board is known by its QObject; a cell has no
// QObject, so it is known by having the board as its parent. Events of other widgets match neither
// and are left out. Name and index are copied at once, since the interface of a deleted cell is
// gone by the time a test looks.
void hear(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface || !listener().board)
        return;
    QAccessibleInterface* parent = iface->object() ? nullptr : iface->parent();
    if (iface->object() == listener().board)
        listener().heard.push_back({event->type(), {}, -1});
    else if (parent && parent->object() == listener().board)
        listener().heard.push_back(
            {event->type(), iface->text(QAccessible::Name), parent->indexOfChild(iface)});
}

// Name, place and type must all match one event. Order and repeats do not count here; timesHeard
// is for those tests where the number matters.
bool wasHeard(QAccessible::Event type, const QString& name, int index) {
    for (const Heard& h : listener().heard)
        if (h.type == type && h.name == name && h.index == index)
            return true;
    return false;
}

// Each comparison adds 1 or 0, over the board's own events and the cells' alike.
int timesHeard(QAccessible::Event type) {
    int n = 0;
    for (const Heard& h : listener().heard)
        n += h.type == type;
    return n;
}

// Hidden windows with the same object name are passed over, and null means that none is showing.
QWidget* shownWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// lesBilag uses saldo and is used by main; langtUte lies far beyond what the window shows.
struct Plan {
    Plan() {
        board = gui.window->board();
        // Offscreen there is no platform bridge for Qt to tell; the test listens in its place.
        listener().board = board;
        BoardAccessContext::of(board)->listener = hear;
        addMethod("lesBilag", "Leser bilaget", 20, 20, 16711680, 6);
        addMethod("saldo", "", 100, 20);
        addMethod("main", "Start", 20, 80);
        addMethod("langtUte", "", 4000, 3000);
        app().store.addLink(makeLinkRecord("main", "lesBilag"));
        app().store.addLink(makeLinkRecord("lesBilag", "saldo"));
        redrawAll(app());
        // Whatever the set-up causes is let through and then thrown away, so a test starts with an
        // empty record.
        test::untilIdle();
        listener().heard.clear();
    }
    // This body runs before the member gui is destroyed, so events sent while the window is taken
    // down find no board and are dropped.
    ~Plan() { listener().board = nullptr; }
    App& app() { return *gui.app; }
    // Only the store changes here; the caller must call redrawAll afterwards for the board to draw
    // the new cell.
    void addMethod(const std::string& name, const std::string& summary, int x, int y,
                   std::int32_t colour = kWhite, int fill = 0) {
        app().store.addMethod(makeItemRecord({numberText(x), numberText(y), name, summary,
                                              numberText(colour), numberText(fill)}),
                              "");
    }
    // Asked for anew at each call instead of being kept, so a test sees the list as it is after
    // its latest change.
    QAccessibleInterface* list() const { return QAccessible::queryAccessibleInterface(board); }
    QAccessibleInterface* cell(int i) const { return list() ? list()->child(i) : nullptr; }
    test::GuiApp gui;
    // Points into the window that gui owns, and is valid only as long as gui is.
    BoardWidget* board = nullptr;
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void boardListsItsCells() {
        Plan p;
        QAccessibleInterface* list = p.list();
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), "Metodebrett");
        QCOMPARE(list->childCount(), 4);
        const QStringList names{"lesBilag", "saldo", "main", "langtUte"};
        // The parts come in a fixed order: summary, colour, fill, methods used, methods used by. A
        // part with nothing to say is left out, so saldo, without a summary, begins at its colour.
        // 16711680 is 255 times 65536, full in the highest of three bytes, and reads as blue.
        const QStringList descriptions{
            "Leser bilaget. Farge: blå. Fylltype: rutenett. Bruker saldo. Brukes av main.",
            "Farge: hvit. Fylltype: fast. Brukes av lesBilag.",
            "Start. Farge: hvit. Fylltype: fast. Bruker lesBilag.", "Farge: hvit. Fylltype: fast."};
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface* cell = list->child(i);
            QVERIFY(cell);
            QCOMPARE(list->child(i), cell); // made once, kept
            QCOMPARE(cell->role(), QAccessible::ListItem);
            QCOMPARE(cell->text(QAccessible::Name), names[i]);
            QCOMPARE(cell->text(QAccessible::Description), descriptions[i]);
            QCOMPARE(cell->parent(), list);
            QCOMPARE(list->indexOfChild(cell), i);
            QVERIFY(!cell->rect().isEmpty());
            // This holds for langtUte at 4000, 3000 too, so the list's rectangle must reach past
            // what the window shows. The hit test on the next line also has to find that cell,
            // though it is offscreen.
            QVERIFY(list->rect().contains(cell->rect()));
            QCOMPARE(list->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
            QCOMPARE(cell->state().offscreen, i == 3);
        }
        // The four cells have places 0 to 3, so these are the nearest places outside on either
        // side.
        QVERIFY(list->child(4) == nullptr && list->child(-1) == nullptr);
        // Boxes are where the board drew them: lesBilag left of saldo, above main.
        QVERIFY(p.cell(0)->rect().right() < p.cell(1)->rect().left());
        QVERIFY(p.cell(0)->rect().bottom() < p.cell(2)->rect().top());

        QCOMPARE(list->focusChild(), nullptr);
        selectCellAlone(p.app(), 2);
        QCOMPARE(list->focusChild(), p.cell(2));
        QVERIFY(p.cell(2)->state().selected);
        QVERIFY(!p.cell(0)->state().selected);
    }

    void linksAreRelations() {
        Plan p;
        using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;
        // The relation says what the other cell is to this one. lesBilag uses saldo, so saldo is
        // Controlled; main uses lesBilag, so main is its Controller.
        const Relations all = p.cell(0)->relations();
        QCOMPARE(all.size(), 2);
        QVERIFY(all.contains({p.cell(1), QAccessible::Controlled}));
        QVERIFY(all.contains({p.cell(2), QAccessible::Controller}));
        QCOMPARE(p.cell(0)->relations(QAccessible::Controlled),
                 Relations({{p.cell(1), QAccessible::Controlled}}));
        QCOMPARE(p.cell(1)->relations(), Relations({{p.cell(0), QAccessible::Controller}}));
        QVERIFY(p.cell(3)->relations().isEmpty());
    }

    void editsAreFollowedAndTold() {
        Plan p;
        // Ids are kept rather than pointers, because an id can still be looked up safely after its
        // interface has been deleted and then gives null.
        std::vector<QAccessible::Id> ids;
        for (int i = 0; i < 4; ++i)
            ids.push_back(QAccessible::uniqueId(p.cell(i)));

        // A rename is told of the cell, and of the cell whose links name it.
        QVERIFY(!acceptMethod(p.app(), 1, {"konto", "", ""}));
        redrawAll(p.app());
        QVERIFY(test::untilIdle());
        QVERIFY(wasHeard(QAccessible::NameChanged, "konto", 1));
        QVERIFY(wasHeard(QAccessible::DescriptionChanged, "lesBilag", 0));
        // The same id shows that a rename keeps the cell's interface instead of making a new one.
        QCOMPARE(QAccessible::uniqueId(p.cell(1)), ids[1]);
        QCOMPARE(p.cell(0)->text(QAccessible::Description),
                 "Leser bilaget. Farge: blå. Fylltype: rutenett. Bruker konto. Brukes av main.");

        // So is a new summary, and only of its own cell.
        listener().heard.clear();
        QVERIFY(!acceptMethod(p.app(), 2, {"main", "Begynner", ""}));
        QVERIFY(test::untilIdle());
        QVERIFY(wasHeard(QAccessible::DescriptionChanged, "main", 2));
        // The count rules out a description event for lesBilag, which is linked to main but whose
        // own text does not change.
        QCOMPARE(timesHeard(QAccessible::DescriptionChanged), 1);
        QCOMPARE(timesHeard(QAccessible::NameChanged), 0);

        // A deleted cell's interface is told gone and let go; the later cells' move up.
        listener().heard.clear();
        deleteCells(p.app(), {0});
        // Asked before the program waits, the list has followed already.
        QCOMPARE(QAccessible::uniqueId(p.cell(2)), ids[3]);
        QVERIFY(test::untilIdle());
        QVERIFY(wasHeard(QAccessible::ObjectDestroyed, "lesBilag", 0));
        QCOMPARE(QAccessible::accessibleInterface(ids[0]), nullptr);
        QCOMPARE(p.list()->childCount(), 3);
        QCOMPARE(QAccessible::uniqueId(p.cell(0)), ids[1]);
        QCOMPARE(p.cell(0)->text(QAccessible::Name), "konto");
        // With lesBilag gone, konto, main and langtUte hold places 0, 1 and 2, so the interface
        // first made for place 3 now answers 2.
        QCOMPARE(p.list()->indexOfChild(QAccessible::accessibleInterface(ids[3])), 2);
        QVERIFY(wasHeard(QAccessible::DescriptionChanged, "main", 1)); // its link went too

        // A new cell is told made.
        listener().heard.clear();
        p.addMethod("ny", "", 200, 80);
        redrawAll(p.app());
        QVERIFY(test::untilIdle());
        // Three cells were left after the deletion, so the new one gets place 3.
        QVERIFY(wasHeard(QAccessible::ObjectCreated, "ny", 3));
        QCOMPARE(p.list()->childCount(), 4);

        // A new project is a new list: no interface of the old one is left.
        listener().heard.clear();
        p.app().state.isSaved = true; // nothing to ask
        newproject_Click(p.app());
        QVERIFY(test::untilIdle());
        QCOMPARE(timesHeard(QAccessible::TableModelChanged), 1);
        for (QAccessible::Id id : ids)
            QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
        QCOMPARE(p.list()->childCount(), 0);
    }

    void selectionIsTold() {
        Plan p;
        // A widget has keyboard focus only in the active window, so the window is made active
        // before the board is given focus. Without it hasFocus would fail, and the Focus events
        // below depend on it.
        QApplication::setActiveWindow(p.gui.window.get());
        p.board->setFocus();
        QVERIFY(p.board->hasFocus());
        listener().heard.clear();

        selectCellAlone(p.app(), 1);
        QVERIFY(test::untilIdle());
        QVERIFY(wasHeard(QAccessible::Focus, "saldo", 1));
        QVERIFY(p.cell(1)->state().focused);

        listener().heard.clear();
        selectCellAlone(p.app(), 0);
        QVERIFY(test::untilIdle());
        QVERIFY(wasHeard(QAccessible::Focus, "lesBilag", 0));
        // Moving the selection is told twice over: as focus on the new cell and as a changed state
        // on the one left.
        QVERIFY(wasHeard(QAccessible::StateChanged, "saldo", 1)); // no longer selected
        QVERIFY(!p.cell(1)->state().selected);

        // Away from the board the new cell is told selected, not focused.
        p.board->clearFocus();
        // Cleared after focus has left the board, so that what was heard earlier cannot spoil the
        // count of Focus events below.
        listener().heard.clear();
        selectCellAlone(p.app(), 2);
        QVERIFY(test::untilIdle());
        QVERIFY(wasHeard(QAccessible::Selection, "main", 2));
        QCOMPARE(timesHeard(QAccessible::Focus), 0);

        // Nothing changed, nothing told.
        listener().heard.clear();
        // The wait above has already delivered the events of the last selection, so a second wait
        // must add none.
        QVERIFY(test::untilIdle());
        QVERIFY(listener().heard.empty());
    }

    void dialogFieldsAreReadByTheirLabels_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("nameField");
        QTest::newRow("method editor") << "addMethodForm"
                                       << "methodName";
        QTest::newRow("project information") << "programInfoForm"
                                             << "programName";
    }
    void dialogFieldsAreReadByTheirLabels() {
        QFETCH(QString, dialog);
        QFETCH(QString, nameField);
        test::GuiApp gui;
        // The two dialogs are opened differently, one by a direct call and the other by triggering
        // the window's editClass action.
        if (dialog == "addMethodForm")
            openMethodEditor(*gui.app);
        else
            gui.window->item("editClass")->trigger();
        QWidget* window = shownWindow(qPrintable(dialog));
        QVERIFY(window);
        int labelled = 0;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!label->text().isEmpty()) {
                // Qt takes a field's accessible name from the label whose buddy it is, so a label
                // with text but no buddy would leave its field unnamed. Labels without text are
                // skipped.
                QVERIFY2(label->buddy(), qPrintable(label->text()));
                ++labelled;
            }
        // Guards against an empty pass: if no label with text were found, the loop would check
        // nothing and still succeed.
        QVERIFY(labelled >= 2);
        auto* field = window->findChild<QLineEdit*>(nameField);
        QVERIFY(field);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), "Navn:");
    }
};

VIRLO_TEST(AccessibilityTest)
#include "accessibility_test.moc"
