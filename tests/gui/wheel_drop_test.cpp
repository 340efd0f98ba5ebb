// The wheel on the board and a project file dropped on the main window.
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include "board/editfixture.h"
#include "board/gestures.h"
#include "board/redraw/redraw.h"
#include "support/guiapp.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The turn is given in eighths of a degree, so 120 is one notch of a common wheel; x is a sideways
// tilt. The pixel delta stays empty, which leaves the angle as the only measure of the turn.
// sendEvent delivers at once, so callers can check the result on return.
void turnWheel(QWidget* board, QPoint eighths, Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 10);
    QWheelEvent e(at, board->mapToGlobal(at), QPoint(), eighths, Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(board, &e);
}

// Drops the files on the window as a file manager does; true when the window took them.
bool drop(QWidget* window, const QList<QUrl>& urls) {
    // Both events keep only a pointer to this data, so it has to outlive them.
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(50, 50);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A refused enter ends the drag: no drop event is sent, just as a window that turned the drag
    // away would get none.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dropped);
    return dropped.isAccepted();
}

} // namespace

// Each slot, and each data row, builds its own GuiApp, so scroll, zoom and loaded plan start
// afresh every time.
class WheelDropTest : public QObject {
    Q_OBJECT
private slots:
    // The values streamed into a row must match the column types exactly, hence the f suffixes and
    // the modifiers carried as int. Two notches back, -240, give a top of -2 * kWheelStepMm.
    void wheelMovesAndZoomsTheBoard_data() {
        QTest::addColumn<QPoint>("eighths");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("zoom");
        const int none = Qt::NoModifier;
        QTest::newRow("forward") << QPoint(0, 120) << none << 0.f << kWheelStepMm << 2.f;
        QTest::newRow("back twice") << QPoint(0, -240) << none << 0.f << -2 * kWheelStepMm << 2.f;
        QTest::newRow("half a notch") << QPoint(0, 60) << none << 0.f << 0.f << 2.f;
        QTest::newRow("tilt") << QPoint(-120, 0) << none << -kWheelStepMm << 0.f << 2.f;
        // With shift held the same vertical turn moves left instead of top.
        QTest::newRow("shift") << QPoint(0, 120) << int(Qt::ShiftModifier) << kWheelStepMm << 0.f
                               << 2.f;
        QTest::newRow("ctrl in") << QPoint(0, 120) << int(Qt::ControlModifier) << 0.f << 0.f
                                 << 2.5f;
        // Four notches back from zoom 2 must end at 1.
        QTest::newRow("ctrl out, to the limit")
            << QPoint(0, -480) << int(Qt::ControlModifier) << 0.f << 0.f << 1.f;
    }
    void wheelMovesAndZoomsTheBoard() {
        QFETCH(QPoint, eighths);
        QFETCH(int, modifiers);
        QFETCH(float, left);
        QFETCH(float, top);
        QFETCH(float, zoom);
        test::GuiApp gui;
        App& app = *gui.app;
        test::addCell(app, "A", 20, 20);
        redrawAll(app);
        // Sets a known start, so that the check below shows that neither scrolling nor zooming
        // counts as a change to the plan.
        app.state.isSaved = true;
        turnWheel(gui.window->board(), eighths, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(app.canvas.left(), left);
        QCOMPARE(app.canvas.top(), top);
        QCOMPARE(app.state.zoomFactor, zoom);
        QVERIFY(app.state.isSaved);
        // The board widget follows the surface.
        const double ppm = gui.window->board()->pixelsPerMm();
        // The surface holds millimetres and the widget whole pixels; rows that leave top at 0
        // expect y to be 0 as well.
        QCOMPARE(gui.window->board()->y(), qRound(top * ppm));
    }

    // 60 + 60 makes one notch of 120, so the part left from the first event must be kept for the
    // second. The "half a notch" row shows that the first alone moves nothing.
    void halfNotchesAddUp() {
        test::GuiApp gui;
        turnWheel(gui.window->board(), QPoint(0, 60), Qt::NoModifier);
        turnWheel(gui.window->board(), QPoint(0, 60), Qt::NoModifier);
        QCOMPARE(gui.app->canvas.top(), kWheelStepMm);
    }

    void droppedProjectOpensAfterTheQuestion_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("no: opened without saving") << "Nei" << true;
        QTest::newRow("cancel: kept") << "Avbryt" << false;
    }
    void droppedProjectOpensAfterTheQuestion() {
        QFETCH(QString, answer);
        QFETCH(bool, opened);
        test::GuiApp gui;
        App& app = *gui.app;
        // This name marks the old plan: finding it in the first item afterwards means nothing was
        // loaded over it.
        test::addCell(app, "Unsaved", 20, 20);
        app.state.markModified();
        const QString plan = QString::fromStdString(test::testDataPath("demo.vlp"));
        QString question;
        // Set up before the drop, since an open question would otherwise wait for an answer.
        test::answerNextMessageBox(answer, &question);
        QVERIFY(drop(gui.window.get(), {QUrl::fromLocalFile(plan)}));
        // The question may come only after the drop has returned, so the event loop is run until
        // it does.
        QTRY_VERIFY(!question.isEmpty());
        QVERIFY(question.contains("åpner en annen fil"));
        QApplication::processEvents();
        QCOMPARE(app.state.currentFileName == "demo.vlp", opened);
        QCOMPARE(app.store.itemList.line(0).find("Unsaved") == std::string::npos, opened);
    }

    // While a saved picture is painted from the board on threads, a drop waits: opening it
    // would clear the board under them.
    void dropWaitsForAPictureBeingWritten() {
        test::GuiApp gui;
        App& app = *gui.app;
        // Set by hand to stand for a picture in progress. The drop is still accepted; only the
        // opening is held back.
        app.writingPicture = true;
        const QString plan = QString::fromStdString(test::testDataPath("demo.vlp"));
        QVERIFY(drop(gui.window.get(), {QUrl::fromLocalFile(plan)}));
        // Runs the event loop long enough for an opening that failed to wait to show itself.
        QTest::qWait(200);
        QVERIFY(app.state.currentFileName.empty());
        app.writingPicture = false;
        // Nothing but the cleared flag tells the program to go on, so the held drop must open
        // without a second one.
        QTRY_COMPARE(app.state.currentFileName, std::string("demo.vlp"));
    }

    void onlyOneProjectFileIsTaken_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        const QUrl plan =
            QUrl::fromLocalFile(QString::fromStdString(test::testDataPath("demo.vlp")));
        QTest::newRow("text file") << QList<QUrl>{QUrl::fromLocalFile("/tmp/notes.txt")};
        // The same valid plan twice, so only the number of files can be the ground for refusal.
        QTest::newRow("two plans") << QList<QUrl>{plan, plan};
        // The name ends in .vlp, so the ending alone must not be enough.
        QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.org/a.vlp")};
    }
    void onlyOneProjectFileIsTaken() {
        QFETCH(QList<QUrl>, urls);
        test::GuiApp gui;
        QVERIFY(!drop(gui.window.get(), urls));
        // Lets any opening that was queued in spite of the refusal run before the name is checked.
        QApplication::processEvents();
        QVERIFY(gui.app->state.currentFileName.empty());
    }
};

VIRLO_TEST(WheelDropTest)
#include "wheel_drop_test.moc"
