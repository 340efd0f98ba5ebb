/*
 * Drives the one-line text fields of the method editor and the project dialog in the running
 * program and checks what becomes of line breaks and of the file's own tags. Tests that need a
 * dialog build their own Program, open the window through it, work on widgets found by object
 * name, click OK and then read the store. The conversion of breaks to spaces is also tested alone,
 * as a plain function. Pasted breaks must change, while breaks already in the store must come
 * through a dialog untouched.
 */
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "board/methodeditor.h"
#include "core/codec.h"
#include "core/records.h"
#include "dialogs/textfields.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Null means that no window of that name is visible, so the tests also use this to see that OK
// closed a dialog. A hidden window that still exists does not count.
QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The real program with the method editor or the project dialog open.
struct Program {
    // Any name other than addMethodForm opens the project dialog. The lookup follows at once, so
    // the opening call has to return with the window already shown.
    QWidget* open(const QString& window) {
        if (window == "addMethodForm")
            openMethodEditor(app());
        else
            gui.window->item("editClass")->trigger();
        QWidget* shown = shownWindow(window);
        // Keyboard focus goes only to widgets of the active window, and the paste test sets focus
        // and sends keys.
        if (shown)
            QApplication::setActiveWindow(shown);
        return shown;
    }
    App& app() { return *gui.app; }
    // The text OK stored from the field: the new cell's field, or the project's name.
    std::string stored(const QByteArray& field) const {
        if (field == "programName")
            return gui.app->store.projectName;
        // Reads the first record only, so a test must have its method as the first cell of the
        // list.
        return getTagValue(gui.app->store.itemList.line(0), field.constData());
    }

    test::GuiApp gui;
};

QPushButton* okButton(QWidget* window) {
    // The OK button has a different object name in each dialog.
    return window->findChild<QPushButton*>(window->objectName() == "addMethodForm" ? "Command2"
                                                                                   : "Command1");
}

} // namespace

class OneLineFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void lineBreaksBecomeSpaces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF") << "Line1\r\nLine2"
                               << "Line1 Line2";
        QTest::newRow("LF") << "a\nb"
                            << "a b";
        QTest::newRow("CR") << "a\rb"
                            << "a b";
        // Only CR followed by LF counts as one break. In the reverse order each character gives
        // its own space, so the result has two.
        QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                             << "a  b";
        QTest::newRow("two CR LF") << "a\r\n\r\nb"
                                   << "a  b";
        QTest::newRow("at both ends") << "\r\nx\n"
                                      << " x ";
        QTest::newRow("tab and spaces stay") << "a\t b"
                                             << "a\t b";
    }
    void lineBreaksBecomeSpaces() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(lineBreaksAsSpaces(text), expected);
    }

    // Pasted with the key, into every one-line field of both dialogs, and stored so by OK.
    void pastedLineBreaksBecomeSpaces_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("method name, CR LF")
            << "addMethodForm" << QByteArray("methodName") << "" << 0 << "Line1\r\nLine2"
            << "Line1 Line2" << 11;
        // The three pasted characters go in after x, so the cursor moves from 1 to 4 and stands
        // before y.
        QTest::newRow("summary, LF, into the middle")
            << "addMethodForm" << QByteArray("shortDescription") << "xy" << 1 << "a\nb"
            << "xa by" << 4;
        // A leading break is kept as a space: P and the four characters of " a b" make five, with
        // the cursor at the end.
        QTest::newRow("project name, CR")
            << "programInfoForm" << QByteArray("programName") << "P" << 1 << "\ra\rb"
            << "P a b" << 5;
    }
    void pastedLineBreaksBecomeSpaces() {
        QFETCH(QString, window);
        QFETCH(QByteArray, field);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        QFETCH(int, cursorAfter);
        Program p;
        QWidget* dialog = p.open(window);
        QVERIFY(dialog);
        // Gives the method a name when another field is under test. The lookup by name lets a
        // dialog without that field pass through.
        if (field != "methodName")
            if (auto* name = dialog->findChild<QLineEdit*>("methodName"))
                QTest::keyClicks(name, "Navn");
        auto* edit = dialog->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, before);
        // Typing leaves the cursor at the end, so it is placed only afterwards.
        edit->setCursorPosition(cursor);
        QGuiApplication::clipboard()->setText(clipboard);
        // Sends the platform's paste shortcut as key events, so the field's own key handling is
        // part of what is tested.
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), expected);
        QCOMPARE(edit->cursorPosition(), cursorAfter);
        okButton(dialog)->click();
        // A dialog that refused the text would still be open and fail here, before the store is
        // read.
        QVERIFY(!shownWindow(window));
        QCOMPARE(QString::fromStdString(p.stored(field)), expected);
    }

    // A name a file brought with a line break is shown and given back as it stands, so that
    // opening and closing a dialog changes no text.
    void textsFromTheFileStayAsTheyStand() {
        Program p;
        // Set directly in the store, past the field, as a text read from a file would be.
        p.app().store.projectName = "A\r\nB";
        QWidget* dialog = p.open("programInfoForm");
        QCOMPARE(dialog->findChild<QLineEdit*>("programName")->text(), "A\r\nB");
        okButton(dialog)->click();
        QCOMPARE(p.app().store.projectName, "A\r\nB");

        p.app().store.addMethod(makeItemRecord({" 1", " 1", "M\nN", "s\rt", " 0", " 0"}), "");
        // Selects the added cell, so the editor opens with its texts and OK writes back to that
        // record.
        p.app().state.selectedCell = 0;
        dialog = p.open("addMethodForm");
        QCOMPARE(dialog->findChild<QLineEdit*>("methodName")->text(), "M\nN");
        okButton(dialog)->click();
        QCOMPARE(p.stored("methodName"), "M\nN");
        // The summary was never touched in the editor, yet its CR must survive OK as well.
        QCOMPARE(p.stored("shortDescription"), "s\rt");
    }

    // A tag of the file in the project's texts keeps the dialog open with the message, by OK
    // and by the close box, and the texts stay for the user to mend.
    void projectDialogRefusesTheFilesTags() {
        Program p;
        p.app().store.projectName = "Gammel";
        // Starts as saved, so the later check shows that a refused OK did not mark the plan as
        // changed.
        p.app().state.isSaved = true;
        QWidget* dialog = p.open("programInfoForm");
        auto* name = dialog->findChild<QLineEdit*>("programName");
        auto* error = dialog->findChild<QLabel*>("errorLabel");
        QVERIFY(error && !error->isVisible());
        name->setText("Ny</projectName>");
        okButton(dialog)->click();
        QVERIFY(dialog->isVisible());
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), "Feil: Navn og beskrivelse kan ikke inneholde '</projectName>'!");
        dialog->close();
        QVERIFY(dialog->isVisible());
        QCOMPARE(name->text(), "Ny</projectName>");
        QCOMPARE(p.app().store.projectName, "Gammel");
        QVERIFY(p.app().state.isSaved);
        // The main window stays disabled for as long as the refused dialog is open.
        QVERIFY(!p.gui.window->isEnabled());

        name->setText("Ny");
        okButton(dialog)->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(p.app().store.projectName, "Ny");
        QVERIFY(p.gui.window->isEnabled());
        // The next opening starts without the old message.
        p.open("programInfoForm");
        // Uses the label found at the first opening, so the dialog object must live on after it is
        // closed.
        QVERIFY(!error->isVisible());
    }
};

VIRLO_TEST(OneLineFieldsTest)
#include "onelinefields_test.moc"
