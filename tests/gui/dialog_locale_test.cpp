/*
 * Checks that dates, sizes and file types are written in Norwegian once the program has set its
 * language. A folder with one subfolder and one file of known size and time is listed by the real
 * file dialog. That call blocks until the dialog closes, so the reader is scheduled before it and
 * runs inside the dialog's own event loop, where it copies the rows and cancels.
 */
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <utime.h>

#include "platform/qtwidgets/qttoolkit.h"
#include "support/testmain.h"
#include "ui/translations.h"

using namespace virlo;

namespace {

// Once the next file dialog lists `folder` (two entries), its rows' texts go into *texts and the
// dialog is cancelled.
void readListWhenShown(const QString& folder, QList<QStringList>* texts) {
    // Tries again every 20 ms, since the dialog may not be up yet and its model fills in the rows
    // in the background.
    QTimer::singleShot(20, [folder, texts] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QTreeView*>("treeView") : nullptr;
        if (!list)
            return readListWhenShown(folder, texts);
        dialog->setDirectory(folder);
        const QModelIndex shown = list->rootIndex();
        if (list->model()->rowCount(shown) < 2)
            return readListWhenShown(folder, texts);
        for (int row = 0; row < 2; ++row) {
            QStringList columns;
            for (int column = 0; column < 4; ++column)
                columns << list->model()->index(row, column, shown).data().toString();
            texts->append(columns);
        }
        // Without this the blocking call that opened the dialog would not return.
        dialog->reject();
    });
}

} // namespace

class DialogLocaleTest : public QObject {
    Q_OBJECT
private slots:
    // The default locale is shared by the whole process, so each test hands it back.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Whatever the environment's locale (the tests run under C), the program's dates, sizes and
    // its file dialog's list are Norwegian.
    void fileDialogListsInBokmal() {
        speakNorwegian();
        QCOMPARE(QLocale().toString(QDate(2026, 1, 15), "d. MMMM yyyy"), "15. januar 2026");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("undermappe"));
        const QString plan = dir.filePath("plan.vlp");
        QFile file(plan);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 940 bytes is under one kilobyte, so the size is shown as a plain count of bytes.
        file.write(QByteArray(940, 'x'));
        file.close();
        // Local time, so the list shows 10:30 in whatever time zone the test runs.
        const QDateTime modified(QDate(2026, 1, 15), QTime(10, 30));
        const utimbuf times{modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
        QCOMPARE(::utime(QFile::encodeName(plan).constData(), &times), 0);
        QCOMPARE(::utime(QFile::encodeName(dir.filePath("undermappe")).constData(), &times), 0);

        QList<QStringList> rows;
        readListWhenShown(dir.path(), &rows);
        QtToolkit toolkit;
        QVERIFY(!toolkit.openFileDialog({"Virlo-prosjekter (*.vlp)|*.vlp", "vlp"}));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], QStringList({"undermappe", "", "Mappe", "15.01.2026 10:30"}));
        QCOMPARE(rows[1][0], "plan.vlp");
        QCOMPARE(rows[1][1], "940 byte");
        QCOMPARE(rows[1][3], "15.01.2026 10:30");
    }
};

VIRLO_TEST(DialogLocaleTest)
#include "dialog_locale_test.moc"
