#include <QAction>
#include <QDockWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fstream>

#include "board/editfixture.h"
#include "board/hittest.h"
#include "board/redraw/redraw.h"
#include "board/selection.h"
#include "board/viewport.h"
#include "files/projectcommands.h"
#include "platform/qt/surfacepainter.h"
#include "support/guiapp.h"
#include "support/hostilefiles.h"
#include "support/testapp.h"
#include "support/testmain.h"
#include "ui/overview.h"

using namespace virlo;

namespace {

constexpr std::int32_t kGreen = 65280;
constexpr std::int32_t kBlue = 16711680; // the colour of the main row's key 3

// The real program with two coloured cells drawn, A near the corner and B further in, and the
// overview opened from its item.
struct Overview {
    Overview() {
        test::addCell(app(), "A", 20, 20, kGreen);
        test::addCell(app(), "B", 300, 200, kWhite);
        redrawAll(app());
        item()->trigger();
        test::untilIdle();
        widget = gui.window->findChild<OverviewWidget*>("overviewPicture");
    }
    App& app() { return *gui.app; }
    QAction* item() const { return gui.window->item("overviewMenu"); }
    QDockWidget* dock() const { return gui.window->findChild<QDockWidget*>("overview"); }
    // The overview's pixel at the middle of cell i, as the dock shows it.
    QColor shownAtCell(int i) const {
        const Box b = drawnCellBox(*gui.app, i);
        const QPointF p = widget->picture().pixelOf((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
        return widget->grab().toImage().pixelColor(p.toPoint());
    }

    test::GuiApp gui;
    OverviewWidget* widget = nullptr;
};

} // namespace

class OverviewTest : public QObject {
    Q_OBJECT
private slots:
    void itemOpensAndClosesTheDock() {
        test::GuiApp gui;
        QAction* item = gui.window->item("overviewMenu");
        auto* dock = gui.window->findChild<QDockWidget*>("overview");
        QVERIFY(item && dock);
        QCOMPARE(dock->windowTitle(), QString("Oversikt"));
        QVERIFY(item->isCheckable() && item->isEnabled());
        QVERIFY(dock->isHidden());
        QVERIFY(!item->isChecked());

        item->trigger();
        QVERIFY(dock->isVisible());
        QVERIFY(item->isChecked());
        QCOMPARE(gui.window->dockWidgetArea(dock), Qt::RightDockWidgetArea);

        // Closed from its title bar, the dock unchecks the item; the item opens it again.
        dock->close();
        QVERIFY(dock->isHidden());
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(dock->isVisible());
        item->trigger();
        QVERIFY(dock->isHidden());
        QVERIFY(!item->isChecked());

        // A secondary window disables the main window, and the overview with it.
        item->trigger();
        gui.toolkit.setMainWindowEnabled(false);
        QVERIFY(!dock->isEnabled());
        gui.toolkit.setMainWindowEnabled(true);
        QVERIFY(dock->isEnabled());
    }

    void pictureShowsEachCellsColourAndFollowsAnEdit() {
        Overview o;
        QVERIFY(o.widget);
        QCOMPARE(o.shownAtCell(0), toQColor(kGreen));
        QCOMPARE(o.shownAtCell(1), toQColor(kWhite));

        selectCellAlone(o.app(), 1);
        QTest::keyClick(o.gui.window->board(), Qt::Key_3);
        test::untilIdle();
        QCOMPARE(o.shownAtCell(1), toQColor(kBlue));
        QCOMPARE(o.shownAtCell(0), toQColor(kGreen));
    }

    // The plan opened in place of the one shown: nothing of the old one stays.
    void anOpenedPlanReplacesThePicture() {
        Overview o;
        const Box a = drawnCellBox(o.app(), 0);
        QVERIFY(openProjectFile(o.app(), test::testDataPath("demo.vlp")));
        test::untilIdle();
        QCOMPARE(o.app().store.itemList.count(), 2);
        QCOMPARE(o.shownAtCell(0), toQColor(kWhite));
        const QPointF oldPlace = o.widget->picture().pixelOf((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
        QCOMPARE(o.widget->grab().toImage().pixelColor(oldPlace.toPoint()),
                 toQColor(o.app().canvas.backgroundColor()));
    }

    // Cells of an edited file far beyond any pixel squeeze the board into a corner of the
    // picture; it is still drawn, and a click there still takes the board somewhere finite.
    void farCellsStillGiveAPicture_data() {
        QTest::addColumn<QString>("far");
        QTest::newRow("2e9") << "2e9";
        QTest::newRow("the float range's end") << "3.4E+38";
        QTest::newRow("beyond the float range") << "1E+308";
    }
    void farCellsStillGiveAPicture() {
        QFETCH(QString, far);
        Overview o;
        QTemporaryDir files;
        const std::string path = files.path().toStdString() + "/far.vlp";
        std::ofstream(path, std::ios::binary) << test::planBytes(
            {},
            {{" 0", " 0", "A", "", " 65280", " 0"}, {far.toStdString(), " 0", "B", "", " 0", " 0"}},
            {{"A", "B"}});
        QVERIFY(openProjectFile(o.app(), path));
        test::untilIdle();
        QCOMPARE(o.app().store.itemList.count(), 2);
        QVERIFY(!o.widget->picture().image().isNull());
        QVERIFY(o.widget->picture().viewRect().isValid());
        QTest::mouseClick(o.widget, Qt::LeftButton, {}, QPoint(5, 5));
        test::untilIdle();
        QVERIFY(std::isfinite(o.app().canvas.left()) && std::isfinite(o.app().canvas.top()));
    }

    void clickInTheOverviewCentresTheBoardThere() {
        Overview o;
        const QPoint click = o.widget->picture().pixelOf(310, 180).toPoint();
        const QPointF target = o.widget->picture().boardPointAt(click);
        QTest::mouseClick(o.widget, Qt::LeftButton, {}, click);

        const Box shown = shownBoardArea(o.app());
        // The board stands in whole millimetres, as a pan leaves it.
        const double slack = 0.5 / o.app().canvas.unitLength() + 1e-3;
        QVERIFY2(std::abs((shown.x1 + shown.x2) / 2 - target.x()) <= slack,
                 qPrintable(QString::number((shown.x1 + shown.x2) / 2) + " vs " +
                            QString::number(target.x())));
        QVERIFY(std::abs((shown.y1 + shown.y2) / 2 - target.y()) <= slack);
        QVERIFY(o.app().canvas.left() < 0);
    }

    // A pan moves only the view rectangle: the cells are not drawn again.
    void viewRectangleFollowsAPan() {
        Overview o;
        const qint64 drawn = o.widget->picture().image().cacheKey();
        QWidget* canvas = o.gui.window->board();
        const QPoint from(300, 300);
        QTest::mousePress(canvas, Qt::RightButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(60, 40)),
                         canvas->mapToGlobal(QPointF(from - QPoint(60, 40))), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::RightButton, {}, from - QPoint(60, 40));
        QVERIFY(o.app().canvas.left() < 0);
        test::untilIdle();

        const Box shown = shownBoardArea(o.app());
        const QRectF expected(o.widget->picture().pixelOf(shown.x1, shown.y1),
                              o.widget->picture().pixelOf(shown.x2, shown.y2));
        const QRectF view = o.widget->picture().viewRect();
        QVERIFY2(std::abs(view.left() - expected.left()) < 1e-3 &&
                     std::abs(view.top() - expected.top()) < 1e-3 &&
                     std::abs(view.width() - expected.width()) < 1e-3,
                 qPrintable(QString("%1,%2 %3 vs %4,%5 %6")
                                .arg(view.left())
                                .arg(view.top())
                                .arg(view.width())
                                .arg(expected.left())
                                .arg(expected.top())
                                .arg(expected.width())));
        QVERIFY(view.left() > 0 && view.top() > 0);
        QCOMPARE(o.widget->picture().image().cacheKey(), drawn);
    }
};

VIRLO_TEST(OverviewTest)
#include "overview_test.moc"
