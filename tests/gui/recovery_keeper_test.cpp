// The recovery keeper with the real toolkit: a recovery folder that start-up has said it will
// not use is not spoken of again when the next copy falls due.
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "files/recovery.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// A state folder of the test's own, for one scope.
struct OwnStateHome {
    OwnStateHome() : old(qgetenv("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", dir.path().toLocal8Bit());
    }
    ~OwnStateHome() { qputenv("XDG_STATE_HOME", old); }
    QByteArray old;
    QTemporaryDir dir;
};

} // namespace

class RecoveryKeeperTest : public QObject {
    Q_OBJECT
private slots:
    void anUnfitFolderIsSaidOnce() {
        const OwnStateHome home;
        const std::string folder = recoveryFolder();
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
        QVERIFY(::chmod(folder.c_str(), 0777) == 0);

        QString said;
        test::answerNextMessageBox("OK", &said);
        qputenv("VIRLO_RECOVERY_INTERVAL_MS", "20");
        test::GuiApp gui;
        qunsetenv("VIRLO_RECOVERY_INTERVAL_MS");
        QVERIFY(said.contains(QString::fromStdString(folder)));

        // Changes wait at the main loop long enough for several copies to fall due.
        gui.app->state.markModified();
        QStringList boxes;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->close();
            }
        });
        watch.start(10);
        QEventLoop mainLoop;
        QTimer::singleShot(400, &mainLoop, &QEventLoop::quit);
        mainLoop.exec();
        watch.stop();

        QCOMPARE(boxes, QStringList());
        QVERIFY(QDir(QString::fromStdString(folder)).isEmpty());
    }
};

VIRLO_TEST(RecoveryKeeperTest)
#include "recovery_keeper_test.moc"
