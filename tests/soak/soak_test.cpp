/*
 * Drives the real main window with a long seeded run of random input. Each round acts on a
 * secondary window if one is shown and otherwise on the board, then checks the invariants and
 * whether the main window is enabled. Modal boxes and file dialogs run loops of their own inside
 * the action that opened them, so a timer answers them from there. The events and the answers
 * share one generator, so an extra draw anywhere changes all that follows.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <random>

#include "support/guiapp.h"
#include "support/invariants.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Matched against objectName. A window that disables the main one must be listed here, or the last
// check of the event loop fails while it is up.
constexpr const char* kSecondaryWindows[] = {"addMethodForm", "programInfoForm", "methodInfoForm",
                                             "aboutForm"};

// Commands left out: they end the program or go to a printer.
constexpr const char* kLeftOut[] = {"exitprogram", "printproject"};

// Used both to choose where the next event goes and to tell whether the main window should be
// enabled.
QWidget* shownSecondaryWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        for (const char* name : kSecondaryWindows)
            if (w->objectName() == name && w->isVisible())
                return w;
    return nullptr;
}

// Answers whatever modal box or file dialog is up, at random, from inside its own loop.
class RandomAnswerer : public QObject {
public:
    RandomAnswerer(std::mt19937& random, QString folder) : random_(random), folder_(folder) {
        // A zero interval fires whenever the running event loop is idle, including the nested loop
        // of a modal dialog, while the call that opened it has yet to return.
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start();
    }

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // The click is queued, so it runs after this slot has returned; Qt drops it if the
            // button is destroyed first.
            const QList<QAbstractButton*> buttons = box->buttons();
            if (!buttons.isEmpty())
                QMetaObject::invokeMethod(buttons[static_cast<int>(random_() % buttons.size())],
                                          "click", Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Half of the file dialogs are cancelled, so the cancel path is exercised as much as
            // the rest.
            if (random_() % 2) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
            const QStringList plans = QDir(folder_).entryList({"*.vlp"}, QDir::Files);
            // An open dialog has nothing to choose until some plan has been saved, and is
            // cancelled.
            if (!save && plans.isEmpty()) {
                dialog->reject();
                return;
            }
            // Three names for saving make overwriting common: a draw of 7 gives soak1 with the
            // dialog's suffix. Opening picks among the plans already there.
            dialog->selectFile(
                folder_ + "/" +
                (save ? "soak" + QString::number(random_() % 3) + "." + dialog->defaultSuffix()
                      : plans[static_cast<int>(random_() % plans.size())]));
            // Queued, so that a question the dialog asks in turn (replace the file?) opens
            // outside this timer's slot, where the timer can answer it too.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    }

    // A reference to the test's generator, which must outlive this object.
    std::mt19937& random_;
    QString folder_;
    QTimer timer_;
};

QString randomText(std::mt19937& random) {
    // Includes the characters of markup and a line break, to try texts that could be mistaken for
    // the program's own tags.
    static const QString letters = QString::fromUtf8("abcæøå ÆØÅ<>/&1\n");
    QString text;
    for (unsigned k = random() % 8; k > 0; --k)
        text += letters[static_cast<int>(random() % letters.size())];
    return text;
}

// Of ten draws, 0 to 3 type, 4 to 6 press Command1, 7 and 8 press Command2, and 9 closes the
// window.
void actOnWindow(QWidget* window, std::mt19937& random) {
    const unsigned choice = random() % 10;
    if (choice < 4) {
        // Typed as the fields take a paste: QTest types only ASCII.
        const QString text = randomText(random);
        QList<QLineEdit*> lines = window->findChildren<QLineEdit*>();
        QList<QPlainTextEdit*> blocks = window->findChildren<QPlainTextEdit*>();
        // The coin is tossed only when the window has both kinds of field; with one kind, that
        // kind gets the text.
        if (!lines.isEmpty() && (blocks.isEmpty() || random() % 2))
            lines[static_cast<int>(random() % lines.size())]->insert(text);
        else if (!blocks.isEmpty())
            blocks[static_cast<int>(random() % blocks.size())]->insertPlainText(text);
    } else if (choice < 9) {
        auto* button = window->findChild<QPushButton*>(choice < 7 ? "Command1" : "Command2");
        // A missing or hidden button lets the event pass without effect. If the click opens a
        // modal box, it returns once the answerer has closed that box.
        if (button && button->isVisible())
            button->click();
    } else {
        window->close();
    }
}

void actOnBoard(test::GuiApp& gui, QWidget* canvas, std::mt19937& random) {
    // Points lie inside the canvas, 0 to width - 1 and 0 to height - 1, so it must have a size
    // above zero.
    auto at = [&] {
        return QPoint(static_cast<int>(random() % static_cast<unsigned>(canvas->width())),
                      static_cast<int>(random() % static_cast<unsigned>(canvas->height())));
    };
    // Drawn for each event, though only the single click uses it.
    const Qt::KeyboardModifiers shift = random() % 4 == 0 ? Qt::ShiftModifier : Qt::NoModifier;
    // Keys and menu commands each take two of the eight draws, the four pointer gestures one each.
    switch (random() % 8) {
    case 0:
        QTest::mouseClick(canvas, Qt::LeftButton, shift, at());
        break;
    case 1: {
        const QPoint from = at(), to = at();
        const Qt::MouseButton button = random() % 3 ? Qt::LeftButton : Qt::RightButton;
        QTest::mousePress(canvas, button, Qt::NoModifier, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, button, Qt::NoModifier, to);
        break;
    }
    case 2:
        QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, at());
        break;
    case 3:
        QTest::mouseMove(canvas, at());
        break;
    case 4:
    case 5: {
        static const Qt::Key keys[] = {Qt::Key_1,      Qt::Key_3,    Qt::Key_6,     Qt::Key_9,
                                       Qt::Key_Delete, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_F5,
                                       Qt::Key_K,      Qt::Key_A};
        const Qt::Key key = keys[random() % std::size(keys)];
        QTest::keyClick(canvas, key, random() % 5 == 0 ? Qt::ControlModifier : Qt::NoModifier);
        break;
    }
    default: {
        QList<QAction*> actions;
        // Submenu headers, separators and unnamed actions are passed over, leaving commands that
        // can be told apart by name from those in kLeftOut.
        for (QAction* a : gui.window->findChildren<QAction*>())
            if (!a->objectName().isEmpty() && !a->menu() && !a->isSeparator() &&
                std::none_of(std::begin(kLeftOut), std::end(kLeftOut),
                             [&](const char* n) { return a->objectName() == n; }))
                actions << a;
        if (!actions.isEmpty())
            actions[static_cast<int>(random() % actions.size())]->trigger();
    }
    }
}

} // namespace

// Seeded random pointer and key events against the real main window, with the questions and
// the secondary windows answered at random, and the invariants checked after every event.
class SoakTest : public QObject {
    Q_OBJECT
private slots:
    void randomEventsKeepTheInvariants() {
        std::mt19937 random(2024);
        test::GuiApp gui;
        const QString folder = gui.dir.path();
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(folder); // the method information page is written there
        // Must exist before the first event, or a modal box would wait for an answer forever.
        // Declared after the generator, it is destroyed before it.
        RandomAnswerer answerer(random, folder);
        auto* canvas = gui.window->findChild<QWidget*>("canvas");
        QVERIFY(canvas);
        for (int event = 0; event < VIRLO_SOAK_EVENTS; ++event) {
            // The secondary window goes first, because the main window is disabled while one is
            // shown.
            if (QWidget* window = shownSecondaryWindow())
                actOnWindow(window, random);
            else
                actOnBoard(gui, canvas, random);
            const std::string broken = test::brokenInvariant(*gui.app, true);
            QVERIFY2(broken.empty(), ("event " + std::to_string(event) + ": " + broken).c_str());
            // A secondary window holds the main window back, and only while it is shown.
            QCOMPARE(gui.window->isEnabled(), shownSecondaryWindow() == nullptr);
        }
        QDir::setCurrent(oldCurrent);
    }
};

VIRLO_TEST(SoakTest)
#include "soak_test.moc"
