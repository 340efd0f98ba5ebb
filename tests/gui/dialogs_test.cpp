/*
 * Drives the method editor, the project dialog and the method information window with key and
 * mouse events, and checks what reaches the project's store. A fixture starts the program, rests
 * the pointer on empty board and opens the editor by double-clicking. Looking up a control that is
 * missing fails the test but still yields a widget to go on with, kept until cleanup. The editor
 * is destroyed when it closes, so tests let deferred deletes run before they look for it; the
 * other two windows are only hidden and come back as the same objects.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>
#include <vector>

#include "board/editfixture.h"
#include "board/redraw/redraw.h"
#include "files/projectcommands.h"
#include "files/projectfile.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;
using test::cellField;

namespace {

// Skips hidden windows, because the project and information windows live on after closing. Null
// therefore means that no such window is open.
QWidget* shownWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Controls a test asked for and did not find, each replaced by a stand-in that lives until the
// test function ends, so that the rest of it runs on something harmless instead of a null.
std::vector<std::unique_ptr<QWidget>>& standIns() {
    // The list outlives the lookups that fill it, and cleanup empties it after each test function,
    // while the application that widgets depend on still exists.
    static std::vector<std::unique_ptr<QWidget>> widgets;
    return widgets;
}

// The control of that name in window; a missing one fails the test.
template <class T> T* field(QWidget* window, const char* name) {
    // A null window counts as a missing control, so a test may pass on what doubleClick gave back
    // without checking it first.
    if (T* found = window ? window->findChild<T*>(name) : nullptr)
        return found;
    // This records the failure but cannot return from the calling test as QVERIFY does, so the
    // caller still needs something to work on.
    QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(QLatin1String(name))), __FILE__,
                 __LINE__);
    auto standIn = std::make_unique<T>();
    T* used = standIn.get();
    standIns().push_back(std::move(standIn));
    return used;
}

// Lets a closed editor go, so that a test can see it is gone.
void settle() {
    // A widget given to deleteLater goes only with its DeferredDelete event, which processEvents
    // by itself leaves waiting. It is therefore sent by hand, and the events that follow from it
    // are handled afterwards.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The board of the real program with the editor's windows, the pointer having last rested on
// empty board.
struct Program {
    Program() {
        // Must be set before pointTo, which sends its event to the board.
        canvas = gui.window->board();
        QApplication::setActiveWindow(gui.window.get());
        pointTo(emptySpot);
    }
    App& app() { return *gui.app; }
    void pointTo(QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), canvas->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    }
    // Double-clicks at p and gives back the editor that opened, made the active window.
    QWidget* doubleClick(QPoint p) {
        pointTo(p);
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, p);
        QWidget* editor = shownWindow("addMethodForm");
        // Made active so that keyboard focus lands in the editor as it would for a user. When
        // nothing opened, the null goes back to the caller.
        if (editor)
            QApplication::setActiveWindow(editor);
        return editor;
    }
    // A cell named Alpha made through the editor at emptySpot.
    void addAlpha() {
        QWidget* editor = doubleClick(emptySpot);
        QTest::keyClicks(field<QLineEdit>(editor, "methodName"), "Alpha");
        QTest::keyClicks(field<QLineEdit>(editor, "shortDescription"), "Oppsummering");
        field<QPlainTextEdit>(editor, "longDescription")->setPlainText("en\nto");
        // Accepts the editor, and the settling after it makes sure the window is gone before a
        // test opens the next one.
        field<QPushButton>(editor, "Command2")->click();
        settle();
    }
    // Works out the middle of cell 0 in board pixels from its stored box. With X1 10, X2 30 and 4
    // pixels per unit, x becomes (10 + 30) / 2 * 4 = 80. The cell must have been drawn, since its
    // line in the size list holds a placeholder until then.
    QPoint alphaCentre() const {
        const std::string& box = gui.app->store.sizeList.line(0);
        const double ppu = canvas->pixelsPerUnit();
        auto value = [&](const char* tag) { return numberValue(getTagValue(box, tag)); };
        return QPoint(static_cast<int>((value("X1") + value("X2")) / 2 * ppu),
                      static_cast<int>((value("Y1") + value("Y2")) / 2 * ppu));
    }

    test::GuiApp gui;
    BoardWidget* canvas = nullptr;
    const QPoint emptySpot{200, 150};
};

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { standIns().clear(); }

    void missingControlFailsTheTest() {
        Program p;
        QWidget* editor = p.doubleClick(p.emptySpot);
        QVERIFY(editor);
        QEXPECT_FAIL("", "the editor has no control of that name", Abort);
        field<QLineEdit>(editor, "noSuchControl")->setText("harmless");
        QVERIFY(true); // reported as an unexpected pass when the failure did not come
    }

    void doubleClickOnEmptyBoardAddsAMethod() {
        Program p;
        // Read while the pointer rests on emptySpot. The double-click hits the same spot, so the
        // new cell must get exactly this position.
        const std::int32_t x = p.app().state.newCellX, y = p.app().state.newCellY;
        // A QPointer turns null when its widget is destroyed, which is how the test later tells a
        // deleted editor from a hidden one.
        QPointer<QWidget> editor = p.doubleClick(p.emptySpot);
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), "Legg til ny metode");
        // Without a widget parent the editor is not owned by the main window. The transient parent
        // only tells the window system which window it belongs to.
        QCOMPARE(editor->parentWidget(), nullptr);
        QCOMPARE(editor->windowHandle()->transientParent(), p.gui.window->windowHandle());
        QVERIFY(!p.gui.window->isEnabled());
        auto* name = field<QLineEdit>(editor, "methodName");
        QCOMPARE(QApplication::focusWidget(), name);
        QVERIFY(field<QPushButton>(editor, "Command2")->isDefault());
        QCOMPARE(field<QPushButton>(editor, "Command2")->text(), "&OK");
        QCOMPARE(field<QPushButton>(editor, "Command1")->text(), "Avbryt");
        QVERIFY(!field<QLabel>(editor, "errorLabel")->isVisible());

        QTest::keyClicks(name, "Alpha");
        // Return in a single-line field presses the default button, here OK.
        QTest::keyClick(name, Qt::Key_Return);
        settle();
        QVERIFY(editor.isNull());
        QVERIFY(p.gui.window->isEnabled());
        // Closing has to hand activation and focus back, or the board would be deaf to keys until
        // it was clicked.
        QCOMPARE(QApplication::activeWindow(), p.gui.window.get());
        QCOMPARE(QApplication::focusWidget(), p.canvas);
        QCOMPARE(p.app().store.itemList.count(), 1);
        QCOMPARE(cellField(p.app(), 0, "methodName"), "Alpha");
        QCOMPARE(cellField(p.app(), 0, "positionX"), numberText(x));
        QCOMPARE(cellField(p.app(), 0, "positionY"), numberText(y));
        // Drawn: the placeholder has given way to the cell's box.
        QVERIFY(p.app().store.sizeList.line(0) != std::string(kPlainBoxPlaceholder));
        QVERIFY(!p.app().state.isSaved);
    }

    void emptyNameIsRefusedInTheWindow() {
        Program p;
        QWidget* editor = p.doubleClick(p.emptySpot);
        // Another field is filled in, so the test can see that a refusal keeps what was typed.
        QTest::keyClicks(field<QLineEdit>(editor, "shortDescription"), "uten navn");
        QTest::keyClick(field<QLineEdit>(editor, "shortDescription"), Qt::Key_Return);
        settle();
        // The same window must still be open, not a new one put in its place.
        QCOMPARE(shownWindow("addMethodForm"), editor);
        auto* error = field<QLabel>(editor, "errorLabel");
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), "Feil: Metoden må ha et navn!");
        QCOMPARE(error->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(field<QLineEdit>(editor, "shortDescription")->text(), "uten navn");
        QCOMPARE(p.app().store.itemList.count(), 0);
        QVERIFY(!p.gui.window->isEnabled());
    }

    void doubleClickOnACellEditsIt() {
        Program p;
        p.addAlpha();
        // Adding the cell left the project unsaved. Cleared here, so that the final check sees
        // only what the edit did.
        p.app().state.isSaved = true;
        QWidget* editor = p.doubleClick(p.alphaCentre());
        QVERIFY(editor);
        QCOMPARE(p.app().state.selectedCell, 0);
        QCOMPARE(editor->windowTitle(), "Redigere metode");
        auto* name = field<QLineEdit>(editor, "methodName");
        QCOMPARE(name->text(), "Alpha");
        QCOMPARE(name->selectedText(), "Alpha");
        QCOMPARE(field<QLineEdit>(editor, "shortDescription")->text(), "Oppsummering");
        QCOMPARE(field<QPlainTextEdit>(editor, "longDescription")->toPlainText(), "en\nto");
        // The field separates lines with \n and the store with \r\n, so the text is converted in
        // both directions.
        QCOMPARE(p.app().store.getLongDescription(0), "en\r\nto");

        // Typing replaces the selected name.
        QTest::keyClicks(name, "Beta");
        QTest::keyClick(name, Qt::Key_Return);
        settle();
        QCOMPARE(cellField(p.app(), 0, "methodName"), "Beta");
        // Changing only the name must not touch the description, nor add a second \r to its line
        // ends on the way through the field.
        QCOMPARE(p.app().store.getLongDescription(0), "en\r\nto");
        QVERIFY(!p.app().state.isSaved);
    }

    // A name from a file beyond the typing limit is shown and kept whole; typing cannot grow it.
    void longNameFromAFileIsNotCut() {
        Program p;
        // A QLineEdit cuts text that is longer than its maximum length, so 300 characters survive
        // only if the limit makes room for them.
        const std::string longName(300, 'n');
        test::addCell(p.app(), longName, 20, 20);
        redrawAll(p.app());
        QWidget* editor = p.doubleClick(p.alphaCentre());
        auto* name = field<QLineEdit>(editor, "methodName");
        QCOMPARE(name->text().size(), 300);
        // Drops the selection and goes to the end. With the name still selected, typing x would
        // replace it and leave 1 character instead of 300.
        name->end(false);
        QTest::keyClicks(name, "x");
        QCOMPARE(name->text().size(), 300);
        field<QPushButton>(editor, "Command2")->click();
        settle();
        QCOMPARE(cellField(p.app(), 0, "methodName"), longName);
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Avbryt") << "button";
        QTest::newRow("close box") << "close";
        QTest::newRow("Enter on Avbryt") << "enter";
    }
    void cancelChangesNothing() {
        QFETCH(QString, how);
        Program p;
        p.addAlpha();
        p.app().state.isSaved = true;
        // The whole record is kept, so a change to whichever part of the cell would show.
        const std::string record = p.app().store.itemList.line(0);
        QPointer<QWidget> editor = p.doubleClick(p.alphaCentre());
        auto* name = field<QLineEdit>(editor, "methodName");
        // Gives the cancelling something to throw away; without it an editor that saved on closing
        // could pass.
        QTest::keyClicks(name, "Endret");
        if (how == "escape")
            QTest::keyClick(name, Qt::Key_Escape);
        else if (how == "button")
            field<QPushButton>(editor, "Command1")->click();
        else if (how == "enter") {
            auto* cancel = field<QPushButton>(editor, "Command1");
            // With the focus on Avbryt, Return has to press that button and not OK, which is the
            // default when the editor opens.
            cancel->setFocus();
            QTest::keyClick(cancel, Qt::Key_Return);
        } else
            editor->close();
        settle();
        QVERIFY(editor.isNull());
        QCOMPARE(p.app().store.itemList.line(0), record);
        QVERIFY(p.app().state.isSaved);
        QVERIFY(p.gui.window->isEnabled());
        QCOMPARE(p.app().state.selectedCell, 0);

        // The next opening is a fresh window with the cell's own texts again.
        editor = p.doubleClick(p.alphaCentre());
        // Alpha and not Endret: the cancelled text does not linger in the next editor.
        QCOMPARE(field<QLineEdit>(editor, "methodName")->text(), "Alpha");
    }

    void procedureFieldTakesEnterFromThenOn() {
        Program p;
        QWidget* editor = p.doubleClick(p.emptySpot);
        auto* name = field<QLineEdit>(editor, "methodName");
        auto* procedure = field<QPlainTextEdit>(editor, "longDescription");
        auto* ok = field<QPushButton>(editor, "Command2");
        QTest::keyClicks(name, "Alpha");
        // Focus alone is enough to take the default away from OK, before a single key is typed.
        // From here on Return makes line breaks in this field.
        procedure->setFocus();
        QCOMPARE(QApplication::focusWidget(), procedure);
        QVERIFY(!ok->isDefault());
        QTest::keyClicks(procedure, "en");
        QTest::keyClick(procedure, Qt::Key_Return);
        QTest::keyClicks(procedure, "to");
        QCOMPARE(procedure->toPlainText(), "en\nto");

        // Neither a visit to the buttons nor the way back makes OK the default again.
        field<QPushButton>(editor, "Command1")->setFocus();
        name->setFocus();
        QVERIFY(!ok->isDefault());
        // Return and the keypad's Enter are two different key codes, so both are tried.
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
        settle();
        // Neither key may have closed the editor or stored a cell, although the name is already
        // valid.
        QCOMPARE(shownWindow("addMethodForm"), editor);
        QCOMPARE(p.app().store.itemList.count(), 0);

        // The OK button still accepts, clicked or taking Enter while it has the focus.
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        settle();
        QVERIFY(!shownWindow("addMethodForm"));
        QCOMPARE(p.app().store.getLongDescription(0), "en\r\nto");
    }

    void mainWindowTakesNoCommandsWhileTheEditorIsOpen() {
        Program p;
        p.addAlpha();
        p.app().state.isSaved = true;
        QWidget* editor = p.doubleClick(p.emptySpot);
        QVERIFY(editor);
        auto* name = field<QLineEdit>(editor, "methodName");
        // Keys go both to a field in the editor and straight to the disabled board, as a shortcut
        // might be caught on either way.
        for (QWidget* target : {static_cast<QWidget*>(name), static_cast<QWidget*>(p.canvas)}) {
            QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier); // new project
            QTest::keyClick(target, Qt::Key_I, Qt::ControlModifier); // project information
            QTest::keyClick(target, Qt::Key_F1);                     // about
            QTest::keyClick(target, Qt::Key_K);                      // action key
        }
        settle();
        // Still one cell, so Ctrl+N did not start a new project.
        QCOMPARE(p.app().store.itemList.count(), 1);
        QVERIFY(!shownWindow("programInfoForm"));
        QVERIFY(!shownWindow("aboutForm"));
        QCOMPARE(shownWindow("addMethodForm"), editor);
        // The plain K typed into the field is its only text, in lower case since Shift was not
        // held. It replaced whatever was selected there, and the control keys left nothing behind.
        QCOMPARE(name->text(), "k");
    }

    void actionKeyOpensTheEditorOnlyAsAPlainOrShiftedLetter() {
        Program p;
        p.canvas->setFocus();
        // With Alt or Ctrl held the letter is no action key, even when Shift is held as well.
        QTest::keyClick(p.canvas, Qt::Key_K, Qt::AltModifier);
        QTest::keyClick(p.canvas, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(p.canvas, Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier);
        settle();
        QVERIFY(!shownWindow("addMethodForm"));
        QVERIFY(p.gui.window->isEnabled());

        for (Qt::KeyboardModifiers m :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            QTest::keyClick(p.canvas, Qt::Key_K, m);
            QWidget* editor = shownWindow("addMethodForm");
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), "Legg til ny metode");
            QVERIFY(!p.gui.window->isEnabled());
            // The editor has to be gone before the next round, or that round could find this one
            // and pass without its own key having worked.
            editor->close();
            settle();
            QVERIFY(p.gui.window->isEnabled());
        }
    }

    void projectDialogKeepsWhatWasTyped() {
        Program p;
        QAction* item = p.gui.window->item("editClass");
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QPointer<QWidget> dialog = shownWindow("programInfoForm");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), "Programinformasjon");
        QCOMPARE(dialog->parentWidget(), nullptr);
        QCOMPARE(dialog->windowHandle()->transientParent(), p.gui.window->windowHandle());
        QVERIFY(!p.gui.window->isEnabled());
        QVERIFY(p.app().state.isSaved);
        auto* name = field<QLineEdit>(dialog, "programName");
        QCOMPARE(name->text(), "");
        QCOMPARE(field<QPushButton>(dialog, "Command1")->text(), "OK");
        QTest::keyClicks(name, "Lager");
        // Unlike the method editor, this dialog has no way to discard: the close box stores the
        // text just as OK does.
        dialog->close(); // the close box
        settle();
        QVERIFY(!dialog.isNull()); // hidden, not gone
        QVERIFY(!dialog->isVisible());
        QVERIFY(p.gui.window->isEnabled());
        QCOMPARE(QApplication::activeWindow(), p.gui.window.get());
        QCOMPARE(QApplication::focusWidget(), p.canvas);
        // The flag was still set while the dialog was open, so it is the closing that marks the
        // project as changed.
        QVERIFY(!p.app().state.isSaved);
        QCOMPARE(p.app().store.projectName, "Lager");

        item->trigger();
        // The same object opens again, so the pointers to its fields stay valid.
        QCOMPARE(shownWindow("programInfoForm"), dialog.data());
        QCOMPARE(name->text(), "Lager");
        // Enter in the name field closes it as OK does, while OK is the default button.
        p.app().state.isSaved = true;
        QApplication::setActiveWindow(dialog);
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        // Nothing was typed this time, yet closing marks the project as unsaved all the same.
        QVERIFY(!p.app().state.isSaved);
    }

    void projectDialogShowsTheProjectAsReadOrMadeNew() {
        Program p;
        // The description has \r\n between its lines as in the store; the field must show \n, and
        // OK must bring \r\n back.
        loadProjectText(p.app(), "<projectName>Lager</projectName>"
                                 "<projectDescription>linje 1\r\nlinje 2</projectDescription>"
                                 "<minimumCellWidth> 25</minimumCellWidth>"
                                 "<maximumCellWidth> 50</maximumCellWidth>"
                                 "<nameFontSize> 6</nameFontSize><infoFontSize> 4</infoFontSize>");
        p.app().state.isSaved = true;
        QAction* item = p.gui.window->item("editClass");
        item->trigger();
        QWidget* dialog = shownWindow("programInfoForm");
        auto* name = field<QLineEdit>(dialog, "programName");
        auto* description = field<QPlainTextEdit>(dialog, "programDescription");
        QCOMPARE(name->text(), "Lager");
        QCOMPARE(description->toPlainText(), "linje 1\nlinje 2");
        field<QPushButton>(dialog, "Command1")->click();
        QCOMPARE(p.app().store.projectDescription, "linje 1\r\nlinje 2");

        // Marked as saved so that the new project does not first ask about changes.
        p.app().state.isSaved = true;
        newproject_Click(p.app());
        item->trigger();
        // The dialog fills its fields from the project at each opening, so nothing of Lager may
        // remain.
        QCOMPARE(name->text(), "");
        QCOMPARE(description->toPlainText(), "");
        // Escape closes this dialog as well and must give the main window back.
        QTest::keyClick(name, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QVERIFY(p.gui.window->isEnabled());
    }

    // Once the description has had the focus, Enter in the name no longer closes the dialog,
    // also after it was closed and opened again.
    void projectDescriptionTakesEnterForTheRestOfTheRun() {
        Program p;
        QAction* item = p.gui.window->item("editClass");
        item->trigger();
        QWidget* dialog = shownWindow("programInfoForm");
        QApplication::setActiveWindow(dialog);
        auto* name = field<QLineEdit>(dialog, "programName");
        auto* description = field<QPlainTextEdit>(dialog, "programDescription");
        auto* ok = field<QPushButton>(dialog, "Command1");
        QVERIFY(ok->isDefault());
        description->setFocus();
        QTest::keyClicks(description, "a");
        QTest::keyClick(description, Qt::Key_Return);
        QTest::keyClicks(description, "b");
        QVERIFY(dialog->isVisible());
        // A click still accepts after Return has stopped doing so.
        ok->click();
        QCOMPARE(p.app().store.projectDescription, "a\r\nb");

        // The dialog was only hidden, so the button's lost default lasts into this opening. The
        // method editor starts over instead, being a new window each time.
        item->trigger();
        QApplication::setActiveWindow(dialog);
        QVERIFY(!ok->isDefault());
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        ok->click();
        QVERIFY(!dialog->isVisible());
    }

    // OK only hides the information window: it opens again where the user left it.
    void methodInformationComesBackWhereItWasLeft() {
        Program p;
        QAction* item = p.gui.window->item("cellInfoMenu");
        item->trigger();
        QWidget* info = shownWindow("methodInfoForm");
        QVERIFY(info);
        // Moved and sized the way the window system does it for the user's drag.
        info->windowHandle()->setFramePosition(QPoint(58, 150));
        info->windowHandle()->resize(640, 420);
        // The widget learns its new place and size through events, so these must be handled before
        // the geometry is read.
        QApplication::processEvents();
        // The frame is included, so a window that crept by the height of its title bar at each
        // opening would be noticed.
        const QRect left = info->frameGeometry();
        QCOMPARE(left.topLeft(), QPoint(58, 150));
        field<QPushButton>(info, "Command1")->click();
        QVERIFY(!info->isVisible());

        item->trigger();
        QCOMPARE(shownWindow("methodInfoForm"), info);
        QCOMPARE(info->frameGeometry(), left);
    }

    // Non-breaking spaces and other characters of a stored text come back unchanged.
    void multiLineTextsComeBackAsStored() {
        Program p;
        // The literal is split because b is a hexadecimal digit and would otherwise be read as
        // part of the escape before it. The non-breaking space is the hard case: QPlainTextEdit's
        // toPlainText turns it into an ordinary space.
        p.app().store.projectDescription = "a\xC2\xA0"
                                           "b\r\n\tc  \r\n\r\nø";
        p.gui.window->item("editClass")->trigger();
        // OK without typing sends the text through the field and back, so whatever differs
        // afterwards was changed by the dialog itself.
        field<QPushButton>(shownWindow("programInfoForm"), "Command1")->click();
        QCOMPARE(p.app().store.projectDescription, "a\xC2\xA0"
                                                   "b\r\n\tc  \r\n\r\nø");
    }
};

VIRLO_TEST(DialogsTest)
#include "dialogs_test.moc"
