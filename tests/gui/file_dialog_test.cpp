#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/qt/qttoolkit.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Runs step once a modal window of type W is shown, unless *stop is set first.
template <typename W>
void whenShown(std::function<void(W*)> step, std::shared_ptr<bool> stop = nullptr) {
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
            stayedOpen = dialog->isVisible();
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
            QCOMPARE(QString::fromStdString(chosen->fullPath), dir.path() + "/x.vlp");
            QCOMPARE(chosen->fileName, std::string("x.vlp"));
        }
    }
};

VIRLO_TEST(FileDialogTest)
#include "file_dialog_test.moc"
