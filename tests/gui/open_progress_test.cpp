// The progress window of a long open with the real toolkit: shown only after half a second,
// with the file's name, modal and without a way to cancel; out of the way of message boxes;
// gone when the open ends; and no timer acting on the half-read plan meanwhile.
#include <QDir>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "files/projectcommands.h"
#include "files/recovery.h"
#include "support/guiapp.h"
#include "support/hostilefiles.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

void writeBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The progress windows that exist now, shown or not.
QList<QProgressDialog*> progressDialogs() {
    QList<QProgressDialog*> found;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w))
            found.push_back(dialog);
    return found;
}

// Notes every progress window shown, and every repaint of the board, while it lives.
struct Watcher : QObject {
    struct Shown {
        QString label;
        Qt::WindowModality modality;
        bool cancelButton;
    };
    QList<Shown> shown;
    int boardPaints = 0;
    Watcher() { qApp->installEventFilter(this); }
    ~Watcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QProgressDialog*>(watched))
                shown.push_back({dialog->labelText(), dialog->windowModality(),
                                 !dialog->findChildren<QPushButton*>().isEmpty()});
        if (event->type() == QEvent::Paint && watched->objectName() == "canvas")
            ++boardPaints;
        return false;
    }
};

} // namespace

class OpenProgressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aLongOpenShowsItsProgressAndAShortOneDoesNot() {
        test::GuiApp gui;
        const std::string big = gui.dir.path().toStdString() + "/stor plan.vlp";
        writeBytes(big, test::gridPlanBytes(20000, 20000));
        {
            // A slow machine: the first time the open lets events run, it loses 0.6 seconds.
            Watcher watcher;
            QTimer::singleShot(0, [] { QTest::qSleep(600); });
            QVERIFY(openProjectFile(*gui.app, big));
            QCOMPARE(gui.app->store.itemList.count(), 20000);
            QCOMPARE(watcher.shown.size(), 1);
            QCOMPARE(watcher.shown[0].label, QString::fromUtf8("Åpner «stor plan.vlp» …"));
            QCOMPARE(watcher.shown[0].modality, Qt::ApplicationModal);
            QVERIFY(!watcher.shown[0].cancelButton);
            // The window repainted the board while the open ran.
            QVERIFY(watcher.boardPaints > 0);
            QVERIFY(progressDialogs().isEmpty());
        }
        {
            Watcher watcher;
            QVERIFY(openProjectFile(*gui.app, test::testDataPath("demo.vlp")));
            QCOMPARE(gui.app->store.itemList.count(), 2);
            QVERIFY(watcher.shown.isEmpty());
            QVERIFY(progressDialogs().isEmpty());
        }
    }

    void aMessageBoxDuringTheProgressIsNotHiddenBehindIt() {
        test::GuiApp gui;
        gui.toolkit.beginProgress("Åpner «a.vlp» …");
        gui.toolkit.progress(1, 10);
        QVERIFY(progressDialogs().isEmpty());
        QTest::qSleep(550);
        gui.toolkit.progress(2, 10);
        QCOMPARE(progressDialogs().size(), 1);
        QProgressDialog* dialog = progressDialogs().first();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QProgressBar*>()->value(), 2);
        QCOMPARE(dialog->findChild<QProgressBar*>()->maximum(), 10);

        // The box is the window the user answers, with no progress window over it.
        bool progressShownWithBox = true;
        QTimer::singleShot(0, [&] {
            progressShownWithBox = false;
            for (QProgressDialog* d : progressDialogs())
                progressShownWithBox = progressShownWithBox || d->isVisible();
        });
        test::answerNextMessageBox("OK");
        QCOMPARE(gui.toolkit.messageBox("Det oppstod problemer under parsing.", "",
                                        MessageIcon::Exclamation, MessageButtons::Ok),
                 Answer::Ok);
        QVERIFY(!progressShownWithBox);
        // What follows the answer shows again only after another half second.
        gui.toolkit.progress(3, 10);
        QVERIFY(progressDialogs().isEmpty());
        QTest::qSleep(550);
        gui.toolkit.progress(4, 10);
        QCOMPARE(progressDialogs().size(), 1);
        gui.toolkit.endProgress();
        QVERIFY(progressDialogs().isEmpty());
    }

    void noRecoveryCopyIsMadeOfAHalfReadPlan() {
        // The settings message of an open runs an event loop of its own; at start-up it is the
        // first one, where the recovery copy would be made when due.
        qputenv("VIRLO_RECOVERY_INTERVAL_MS", "20");
        test::GuiApp gui;
        qunsetenv("VIRLO_RECOVERY_INTERVAL_MS");
        test::PlanHeader badSettings;
        badSettings.minimumCellWidth = " 0";
        const std::string plan = gui.dir.path().toStdString() + "/rar.vlp";
        writeBytes(plan, test::planBytes(badSettings, {{" 10", " 10", "A", "", " 0", " 0"}}, {}));
        gui.app->state.markModified();

        const QDir folder(QString::fromStdString(recoveryFolder()));
        QStringList copiesDuringOpen = {"not looked"};
        QTimer::singleShot(300, [&] {
            copiesDuringOpen = folder.entryList({"virlo-*.vlp"});
            test::answerNextMessageBox("OK");
        });
        QVERIFY(openProjectFile(*gui.app, plan));
        QCOMPARE(copiesDuringOpen, QStringList());
        QCOMPARE(gui.app->store.itemList.count(), 1);
    }
};

VIRLO_TEST(OpenProgressWindowTest)
#include "open_progress_test.moc"
