/*
 * Checks how cellAt and linkAt turn a point into the index of the cell or link there, or -1 for
 * none. The two table tests put text records into the store's size lists and ask one question per
 * row. A cell is hit strictly inside its edges, a link within a narrow band along its line, and
 * the lowest index wins where several match. The last test changes the lists of one app between
 * questions, so an answer resting on boxes read earlier would fail.
 */
#include <QTest>

#include "board/hittest.h"
#include "core/numbers.h"
#include "core/records.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The corners go into the record as given, unsorted, so a row can describe a reversed box or a
// link drawn backwards. The result is a QString to fit the QStringList column.
QString box(float x1, float y1, float x2, float y2) {
    return QString::fromStdString(
        makeBoxRecord(numberText(x1), numberText(y1), numberText(x2), numberText(y2)));
}

void fill(TextList& list, const QStringList& records) {
    for (const QString& r : records)
        list.append(r.toStdString());
}

// Both tables share these columns, whose names must match the QFETCH calls. The rows stream values
// with an f suffix because QTest wants the exact column type, not a double.
void addRows() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("expected");
}

} // namespace

class HitTestTest : public QObject {
    Q_OBJECT
private slots:
    void cellAtTable_data() {
        addRows();
        const QString cell = box(10, 10, 50, 30);
        QTest::newRow("no cells") << QStringList{} << 20.f << 20.f << -1;
        QTest::newRow("left edge") << QStringList{cell} << 10.f << 20.f << -1;
        QTest::newRow("right edge") << QStringList{cell} << 50.f << 20.f << -1;
        QTest::newRow("top edge") << QStringList{cell} << 30.f << 10.f << -1;
        QTest::newRow("bottom edge") << QStringList{cell} << 30.f << 30.f << -1;
        QTest::newRow("corner") << QStringList{cell} << 10.f << 10.f << -1;
        QTest::newRow("far corner") << QStringList{cell} << 50.f << 30.f << -1;
        QTest::newRow("one unit inside") << QStringList{cell} << 11.f << 11.f << 0;
        QTest::newRow("one unit inside far") << QStringList{cell} << 49.f << 29.f << 0;
        QTest::newRow("just outside") << QStringList{cell} << 50.001f << 20.f << -1;
        QTest::newRow("overlap, lower index wins")
            << QStringList{box(10, 10, 50, 50), box(0, 0, 100, 100)} << 20.f << 20.f << 0;
        QTest::newRow("overlap, only the big one")
            << QStringList{box(10, 10, 50, 50), box(0, 0, 100, 100)} << 60.f << 60.f << 1;
        // The corners are compared without sorting them: no x is both above 50 and below 10, so
        // even the middle of a reversed box misses.
        QTest::newRow("corners the wrong way round")
            << QStringList{box(50, 30, 10, 10)} << 30.f << 20.f << -1;
        QTest::newRow("plain placeholder")
            << QStringList{QString::fromUtf8(kPlainBoxPlaceholder.data())} << 0.f << 0.f << -1;
        QTest::newRow("tagged placeholder")
            << QStringList{QString::fromUtf8(kTaggedBoxPlaceholder.data())} << 0.f << 0.f << -1;
        // The placeholder and the empty record cannot be hit here, yet they keep their positions,
        // so the real cell answers with 2 and not 0.
        QTest::newRow("placeholders do not hide later cells")
            << QStringList{QString::fromUtf8(kPlainBoxPlaceholder.data()), "", cell} << 20.f << 20.f
            << 2;
        QTest::newRow("fractional box")
            << QStringList{box(9.5f, 9.5f, 10.5f, 10.5f)} << 10.f << 10.f << 0;
        QTest::newRow("negative box") << QStringList{box(-40, -20, -10, -5)} << -20.f << -10.f << 0;
    }
    void cellAtTable() {
        QFETCH(QStringList, boxes);
        QFETCH(float, x);
        QFETCH(float, y);
        test::TestApp t;
        fill(t.app->store.sizeList, boxes);
        QFETCH(int, expected);
        QCOMPARE(cellAt(*t.app, x, y), expected);
    }

    // A box here holds the start and end of a line, and a level or upright one has no inside, so
    // the hit area comes from a tolerance. The horizontal and the downward vertical link are hit
    // less than 1 away, the diagonal less than 2 away in y. The ends are left out, as x = 0 and x
    // = 200 show.
    void linkAtTable_data() {
        addRows();
        const QString horizontal = box(0, 100, 200, 100);
        const QString vertical = box(100, 0, 100, 200);
        const QString upward = box(100, 200, 100, 0);
        const QString diagonal = box(0, 0, 100, 100);
        const QString zeros = QString::fromUtf8(kTaggedBoxPlaceholder.data());
        QTest::newRow("no links") << QStringList{} << 0.f << 0.f << -1;

        QTest::newRow("horizontal above") << QStringList{horizontal} << 100.f << 100.5f << 0;
        QTest::newRow("horizontal below") << QStringList{horizontal} << 100.f << 99.5f << 0;
        QTest::newRow("horizontal near start") << QStringList{horizontal} << 0.1f << 99.1f << 0;
        QTest::newRow("horizontal near end") << QStringList{horizontal} << 199.9f << 100.9f << 0;
        QTest::newRow("horizontal band edge") << QStringList{horizontal} << 100.f << 101.f << -1;
        QTest::newRow("horizontal end point") << QStringList{horizontal} << 0.f << 100.f << -1;
        QTest::newRow("horizontal beyond") << QStringList{horizontal} << 200.f << 100.f << -1;

        QTest::newRow("vertical left") << QStringList{vertical} << 99.1f << 100.f << 0;
        QTest::newRow("vertical right") << QStringList{vertical} << 100.9f << 0.1f << 0;
        QTest::newRow("vertical band edge") << QStringList{vertical} << 101.f << 100.f << -1;
        QTest::newRow("vertical end point") << QStringList{vertical} << 100.f << 200.f << -1;

        // Drawn upwards, it is followed along x: the band is thin across the steep line from
        // (99, 0) to (101, 200).
        QTest::newRow("upward on the line") << QStringList{upward} << 100.f << 100.f << 0;
        // At y = 150 the followed line is at x = 99 + 2 * 150 / 200 = 100.5. So x = 100 misses
        // here, and x = 100.5 in the next row hits.
        QTest::newRow("upward off the line") << QStringList{upward} << 100.f << 150.f << -1;
        QTest::newRow("upward, steep line") << QStringList{upward} << 100.5f << 150.f << 0;

        QTest::newRow("diagonal inside band") << QStringList{diagonal} << 50.f << 51.9f << 0;
        QTest::newRow("diagonal band edge") << QStringList{diagonal} << 50.f << 52.f << -1;
        QTest::newRow("diagonal other side") << QStringList{diagonal} << 50.f << 48.1f << 0;
        QTest::newRow("diagonal other edge") << QStringList{diagonal} << 50.f << 48.f << -1;
        QTest::newRow("diagonal beyond the box") << QStringList{diagonal} << 101.f << 101.f << -1;

        // Start and end coincide, and the tolerance applies in both directions: x and y must each
        // be less than 1 from the origin. A longer link misses at its end points, but this one
        // hits at (0, 0).
        QTest::newRow("zeros at origin") << QStringList{zeros} << 0.f << 0.f << 0;
        QTest::newRow("zeros inside") << QStringList{zeros} << 0.9f << -0.9f << 0;
        QTest::newRow("zeros edge x") << QStringList{zeros} << 1.f << 0.f << -1;
        QTest::newRow("zeros edge y") << QStringList{zeros} << 0.f << -1.f << -1;
        QTest::newRow("plain placeholder reads as zeros")
            << QStringList{QString::fromUtf8(kPlainBoxPlaceholder.data())} << 0.5f << 0.5f << 0;

        const QString offset = box(0, 101, 200, 101);
        QTest::newRow("overlapping links, first wins")
            << QStringList{horizontal, offset} << 100.f << 100.5f << 0;
        QTest::newRow("overlapping links, swapped")
            << QStringList{offset, horizontal} << 100.f << 100.5f << 0;
        QTest::newRow("the same line twice")
            << QStringList{horizontal, horizontal} << 100.f << 100.f << 0;
        // The point has x = 100, where the diagonal ends, so index 0 misses. The vertical and the
        // horizontal link both match, and the lower index of the two answers.
        QTest::newRow("a later link")
            << QStringList{diagonal, vertical, horizontal} << 100.f << 100.5f << 1;
    }
    void linkAtTable() {
        QFETCH(QStringList, boxes);
        QFETCH(float, x);
        QFETCH(float, y);
        test::TestApp t;
        fill(t.app->store.linkSizeList, boxes);
        QFETCH(int, expected);
        QCOMPARE(linkAt(*t.app, x, y), expected);
    }

    // Hit testing reads the boxes as they are now, not as they were at an earlier question.
    void followsRedrawnBoxes() {
        test::TestApp t;
        TextList& boxes = t.app->store.sizeList;
        fill(boxes, {box(0, 0, 20, 20), box(100, 100, 120, 120)});
        QCOMPARE(cellAt(*t.app, 10, 10), 0);
        boxes.replace(0, box(200, 200, 220, 220).toStdString());
        QCOMPARE(cellAt(*t.app, 10, 10), -1);
        QCOMPARE(cellAt(*t.app, 210, 210), 0);
        // More changes between two questions than the list remembers, then a few again.
        for (int k = 0; k < 300; ++k)
            boxes.replace(k % 2, box(k, k, k + 20, k + 20).toStdString());
        // The last even step, 298, left 298 to 318 at index 0, and the last odd one, 299, left 299
        // to 319 at index 1. So 318.5 lies in the second box alone and 298.5 in the first alone.
        QCOMPARE(cellAt(*t.app, 318.5f, 318.5f), 1);
        QCOMPARE(cellAt(*t.app, 298.5f, 298.5f), 0);
        boxes.replace(1, box(100, 100, 120, 120).toStdString());
        boxes.append(box(300, 300, 320, 320).toStdString());
        QCOMPARE(cellAt(*t.app, 299, 299), 0);
        QCOMPARE(cellAt(*t.app, 319.5f, 319.5f), 2);
        boxes.remove(2);
        boxes.replace(0, box(200, 200, 220, 220).toStdString());
        // The box from 100 to 120 moves from index 1 to 0. The replacement just before concerned
        // the record removed here and must not stick to its successor.
        boxes.remove(0);
        QCOMPARE(cellAt(*t.app, 110, 110), 0);
        boxes.clear();
        QCOMPARE(cellAt(*t.app, 110, 110), -1);
        boxes.append(box(100, 100, 120, 120).toStdString());
        QCOMPARE(cellAt(*t.app, 110, 110), 0);

        TextList& lines = t.app->store.linkSizeList;
        fill(lines, {box(0, 100, 200, 100), box(0, 300, 200, 300)});
        QCOMPARE(linkAt(*t.app, 100, 300), 1);
        lines.replace(1, "");
        QCOMPARE(linkAt(*t.app, 100, 300), -1);
        // An emptied link record reads as zeros, so link 1 is now hit around the origin instead of
        // at y = 300.
        QCOMPARE(linkAt(*t.app, 0.5f, 0.5f), 1);
        lines.remove(0);
        QCOMPARE(linkAt(*t.app, 100, 100), -1);
        QCOMPARE(linkAt(*t.app, 0.5f, 0.5f), 0);
    }
};

VIRLO_TEST(HitTestTest)
#include "hittest_test.moc"
