/*
 * Tests the save dialog of QtToolkit by pressing its real buttons. saveFileDialog blocks until the
 * dialog closes, so each test queues its steps with whenShown first; they then run from timers
 * inside the dialog's event loop, and a message box raised by Save is handled the same way one
 * level deeper. Results are copied into locals of the test and compared after the call returns.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>

#include "platform/qtwidgets/qttoolkit.h"
#include "support/testmain.h"
#include "ui/translations.h"

using namespace virlo;

namespace {

// Runs step once a modal window of type W is shown, unless *stop is set first.
template <typename W>
void whenShown(std::function<void(W*)> step, std::shared_ptr<bool> stop = nullptr) {
    // A zero timer fires on a later turn of the event loop, and the call queues itself again until
    // the active modal window has type W. With no stop flag and no such window it keeps polling as
    // long as events are processed.
    QTimer::singleShot(0, [step, stop] {
        if (stop && *stop)
            return;
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()))
            step(w);
        else
            whenShown<W>(step, stop);
    });
}

} // namespace

class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The save dialog keeps its folder rule itself: a typed name in a folder that does not
    // exist is refused with a message, and the dialog stays open for another name.
    void saveDialogRefusesAMissingFolder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("missing folder") << "no such folder/x.vlp" << true;
        QTest::newRow("missing folder, no extension") << "gone/x" << true;
        QTest::newRow("existing folder") << "x" << false;
    }
    void saveDialogRefusesAMissingFolder() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        QtToolkit toolkit;
        QString message;
        bool stayedOpen = false;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            dialog->setDirectory(dir.path());
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            name->setText(typed);
            // Shared between the box step and the code after the click. Without it, a save that
            // raises no box would leave the poll running after the test's locals are gone, and its
            // step refers to them.
            auto answered = std::make_shared<bool>(false);
            whenShown<QMessageBox>(
                [&, answered](QMessageBox* box) {
                    message = box->text();
                    *answered = true;
                    box->buttons().first()->click();
                },
                answered);
            // The dialog's own Save button, as the user presses it.
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            buttons->button(QDialogButtonBox::Save)->click();
            *answered = true; // no message box is waited for after this
            // The click returns after a raised box has been answered, so visibility here tells
            // whether the name was accepted.
            stayedOpen = dialog->isVisible();
            // saveFileDialog returns once the dialog closes, so a dialog that refused the name has
            // to be cancelled here.
            if (stayedOpen)
                dialog->reject();
        });
        const auto chosen = toolkit.saveFileDialog({"Virlo-prosjekter (*.vlp)|*.vlp", "vlp"});
        QCOMPARE(stayedOpen, refused);
        QCOMPARE(message.contains("finnes ikke"), refused);
        if (refused) {
            QVERIFY(!chosen);
        } else {
            QVERIFY(chosen);
            // The name was typed without an extension and comes back with the default one: x
            // becomes x.vlp.
            QCOMPARE(QString::fromStdString(chosen->fullPath), dir.path() + "/x.vlp");
            QCOMPARE(chosen->fileName, std::string("x.vlp"));
        }
    }

    // Qt's own texts in the dialog and in its overwrite question speak Bokmål.
    void overwriteQuestionIsInBokmal() {
        installQtTranslations();
        QTemporaryDir dir;
        QFile existing(dir.filePath("plan.vlp"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QtToolkit toolkit;
        QString question;
        QStringList buttonTexts;
        QString saveText;
        QString nameLabel;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            dialog->setDirectory(dir.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("plan.vlp");
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            saveText = buttons->button(QDialogButtonBox::Save)->text();
            nameLabel = dialog->findChild<QLabel*>("fileNameLabel")->text();
            whenShown<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                for (QAbstractButton* b : box->buttons())
                    buttonTexts << b->text();
                box->button(QMessageBox::No)->click();
            });
            buttons->button(QDialogButtonBox::Save)->click();
            dialog->reject();
        });
        toolkit.saveFileDialog({"Virlo-prosjekter (*.vlp)|*.vlp", "vlp"});
        // The translators would change Qt's texts for later tests in the same process. They are
        // removed before the comparisons, because a failing QCOMPARE returns from the function at
        // once.
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QCOMPARE(question, QString::fromUtf8("plan.vlp finnes allerede.\nVil du erstatte den?"));
        // The order of the buttons follows the platform's dialog layout, so the texts are sorted
        // before they are compared.
        buttonTexts.sort();
        QCOMPARE(buttonTexts, QStringList({"&Ja", "&Nei"}));
        QCOMPARE(saveText, "&Lagre");
        QCOMPARE(nameLabel, "Fil&navn:");
    }
};

VIRLO_TEST(FileDialogTest)
#include "file_dialog_test.moc"
