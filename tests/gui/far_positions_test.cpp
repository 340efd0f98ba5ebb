/*
 * Writes small project files with extreme cell coordinates, opens each through a full GuiApp and
 * checks that the result can still be shown and painted. The data function builds the records with
 * method(), the test function wraps them in a project header and saves them, and the checks then
 * go from the loaded item list to the canvas size, the board widget, the stored positions and a
 * painted corner.
 */
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fstream>

#include "core/codec.h"
#include "core/numbers.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Builds one userMethod record with the coordinates pasted in as raw text. They stay strings so
// that a value such as 1E+308 reaches the program's own number reading unchanged; a float stops
// near 3.4E+38.
std::string method(const std::string& x, const std::string& y, const std::string& name) {
    return "<userMethod><positionX>" + x + "</positionX><positionY>" + y +
           "</positionY><methodName>" + name +
           "</methodName><shortDescription>s</shortDescription><cellColor> 16777215"
           "</cellColor><cellFillStyle> 0</cellFillStyle><longDescription></longDescription>"
           "</userMethod>\r\n";
}

} // namespace

class FarPositionsTest : public QObject {
    Q_OBJECT
private slots:
    // Positions from an edited file that no float holds, or that lie beyond any pixel: the
    // board opens visible, with every size finite, and the cells compressed to the margin.
    void farCellsOpenToAVisibleBoard_data() {
        QTest::addColumn<QString>("methods");
        QTest::addColumn<int>("cells");
        QTest::newRow("one cell at 1E+308")
            << QString::fromStdString(method("1E+308", "1E+308", "A")) << 1;
        QTest::newRow("a cell at 2e9 beside one at the origin")
            << QString::fromStdString(method("0", "0", "A") + method("2e9", "2e9", "B") +
                                      "<userLink><linkSource>A</linkSource><linkTarget>B"
                                      "</linkTarget></userLink>")
            << 2;
        // Each coordinate fits a double, but the distance between them, 2E+308, exceeds even a
        // double's largest value of about 1.8E+308.
        QTest::newRow("both ends of the float range")
            << QString::fromStdString(method("-1E+308", "0", "A") + method("1E+308", "0", "B"))
            << 2;
    }
    void farCellsOpenToAVisibleBoard() {
        QFETCH(QString, methods);
        QFETCH(int, cells);
        QTemporaryDir files;
        const std::string path = files.path().toStdString() + "/far.vlp";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before GuiApp is given the path.
        std::ofstream(path, std::ios::binary)
            << "<?xml version=\"1.0\"?>\r\n<projectName>Far</projectName>"
               "<minimumCellWidth> 25</minimumCellWidth><maximumCellWidth> 50</maximumCellWidth>"
               "<nameFontSize> 6</nameFontSize><infoFontSize> 4</infoFontSize>"
               "<fontName>Arial</fontName>\r\n"
            << methods.toStdString();
        test::GuiApp gui(path);
        QVERIFY(!gui.toolkit.endRequested());
        App& app = *gui.app;
        QCOMPARE(app.store.itemList.count(), cells);
        QVERIFY(std::isfinite(app.canvas.width()) && std::isfinite(app.canvas.height()));
        QVERIFY(app.canvas.width() >= 100 && app.canvas.height() >= 100);
        auto* board = gui.window->findChild<BoardWidget*>("canvas");
        QVERIFY(board->width() > 100 && board->height() > 100);
        // The leftmost and topmost cells stand at the margin, drawn where they can be seen.
        float minX = INFINITY;
        // Starting from infinity, the first finite position replaces the minimum, whatever order
        // the cells are stored in.
        for (const std::string& item : app.store.itemList.lines())
            minX = std::min(minX, numberFloat(getTagValue(item, "positionX")));
        QCOMPARE(minX, 10.f);
        QVERIFY(app.store.sizeList.line(0).find("<X1>") != std::string::npos);
        // Painting the visible corner works with far operations on the board.
        const QImage corner = board->grab(QRect(0, 0, 200, 200)).toImage();
        QCOMPARE(corner.size(), QSize(200, 200));
    }
};

VIRLO_TEST(FarPositionsTest)
#include "far_positions_test.moc"
