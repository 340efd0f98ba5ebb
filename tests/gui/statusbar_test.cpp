// The status bar below the board: what it says of the plan as the user works on it, and the
// room it takes, which leaves the client area the size the program starts with.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include "board/editfixture.h"
#include "board/hittest.h"
#include "board/parsedboxes.h"
#include "board/redraw/redraw.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Where a click on cell i lands: the middle of its drawn box.
QPoint cellCentre(const App& app, const BoardWidget* canvas, int i) {
    const Box box = drawnCellBox(app, i);
    const double ppu = canvas->pixelsPerUnit();
    return QPointF((box.x1 + box.x2) / 2 * ppu, (box.y1 + box.y2) / 2 * ppu).toPoint();
}

QStringList barTexts(const MainWindow& window) {
    QStringList texts;
    for (const char* name : {"savedState", "zoomState", "countState", "selectionState"}) {
        const auto* label = window.statusBar()->findChild<QLabel*>(name);
        texts << (label ? label->text() : QString("(no %1)").arg(name));
    }
    return texts;
}

} // namespace

class StatusBarTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheClientAreaOfTheProgram() {
        test::GuiApp gui;
        QVERIFY(test::untilIdle());
        MainWindow& w = *gui.window;
        QCOMPARE(barTexts(w),
                 (QStringList{"Lagret", "Zoom 2,0", "0 metoder, 0 koblinger", "Ingen valgt"}));
        QVERIFY(w.statusBar()->isVisible());
        QVERIFY(w.statusBar()->height() > 0);
        QWidget* client = w.clientArea();
        QCOMPARE(client->size(), QSize(twipsToPixels(14505, w.logicalDpiX()),
                                       twipsToPixels(9840, w.logicalDpiY())));
        QCOMPARE(w.findChild<QWidget*>("canvas")->size(), client->size());
        // The bar lies below the client area, inside the window.
        QVERIFY(w.statusBar()->geometry().top() >=
                client->mapTo(&w, QPoint(0, client->height())).y());
        QVERIFY(w.statusBar()->geometry().bottom() < w.height());
    }

    // Each thing the bar tells follows the plan by the time the program waits for input.
    void followsThePlan() {
        test::GuiApp gui;
        App& app = *gui.app;
        MainWindow& w = *gui.window;
        auto* canvas = w.findChild<BoardWidget*>("canvas");
        test::addCell(app, "A", 20, 20);
        redrawAll(app);
        QVERIFY(test::untilIdle());
        QCOMPARE(barTexts(w),
                 (QStringList{"Lagret", "Zoom 2,0", "1 metode, 0 koblinger", "Ingen valgt"}));

        test::addCell(app, "B", 80, 20);
        redrawAll(app);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, cellCentre(app, canvas, 0));
        QVERIFY(test::untilIdle());
        QCOMPARE(barTexts(w)[3], "1 valgt");

        // A new link, by a shift-click on the other cell, is a change.
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, cellCentre(app, canvas, 1));
        QVERIFY(test::untilIdle());
        QCOMPARE(barTexts(w),
                 (QStringList{"Endret", "Zoom 2,0", "2 metoder, 1 kobling", "1 valgt"}));

        w.item("selectAllMenu")->trigger();
        w.item("zomminmenu")->trigger();
        QVERIFY(test::untilIdle());
        QCOMPARE(barTexts(w).mid(1), (QStringList{"Zoom 2,5", "2 metoder, 1 kobling", "2 valgt"}));

        app.state.currentFileFolder = gui.dir.path().toStdString() + "/";
        app.state.currentFileName = "plan.vlp";
        w.item("saveProject")->trigger();
        QVERIFY(test::untilIdle());
        QCOMPARE(barTexts(w)[0], "Lagret");
    }
};

VIRLO_TEST(StatusBarTest)
#include "statusbar_test.moc"
