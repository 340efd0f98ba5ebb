#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "files/projectfixtures.h"
#include "platform/qt/pngpicture.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacepainter.h"
#include "platform/surface.h"
#include "support/filesizelimit.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr double kPixelsPerMm = 96 / 25.4;
constexpr std::int32_t kCellColor = 0x3080F0; // BGR

// A small board (about 300 × 230 pixels, small enough that Qt paints it on the painting thread
// alone) whose dashed links run slanting across every band edge, over filled and hatched cells
// with text, and a dashed circle.
void drawCrossedBoard(Surface& s) {
    s.setWidth(80);
    s.setHeight(60);
    s.setScale(100, 75);
    const float corners[][2] = {{4, 6}, {88, 10}, {80, 66}, {8, 60}, {45, 35}};
    for (int c = 0; c < 5; ++c) {
        s.setFillPattern(c == 4 ? 0 : c + 2);
        s.setFillColor(kCellColor);
        s.setPenStyle(PenStyle::Solid);
        s.setPenWidth(1 + c % 2);
        s.rectangle(corners[c][0], corners[c][1], corners[c][0] + 14, corners[c][1] + 6);
        s.setFontSize(5);
        s.setCurrentPosition(corners[c][0] + 1, corners[c][1] + 1);
        s.print("Ærfugl");
    }
    s.setPenStyle(PenStyle::Dashed);
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) {
            s.setPenWidth(1 + (a + b) % 2);
            s.line(corners[a][0] + 7, corners[a][1] + 3, corners[b][0] + 7, corners[b][1] + 3);
        }
    s.circle(50, 40, 17);
}

PictureRequest requestOf(const QRect& part, PictureBackground background) {
    PictureRequest request;
    request.frame.pixelsPerMm = kPixelsPerMm;
    request.frame.left = part.left();
    request.frame.top = part.top();
    request.frame.width = part.width();
    request.frame.height = part.height();
    request.frame.background = background;
    return request;
}

QImage readPng(const std::string& path) {
    return QImage(QString::fromStdString(path), "PNG");
}

QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// Answers each band, on whichever thread asks, and cancels after the given number of them.
class CancellingProgress : public PictureProgress {
public:
    explicit CancellingProgress(std::int64_t cancelAfter) : cancelAfter_(cancelAfter) {}
    bool advance(std::int64_t done, std::int64_t total) override {
        calls.emplace_back(done, total);
        onCallingThread = onCallingThread && std::this_thread::get_id() == caller_;
        return done < cancelAfter_;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    bool onCallingThread = true;

private:
    std::int64_t cancelAfter_;
    std::thread::id caller_ = std::this_thread::get_id();
};

} // namespace

class PngPictureTest : public QObject {
    Q_OBJECT
private slots:
    // Bands painted apart on several threads and deflated apart make the whole painting's
    // pixels, in a file any reader takes: a dash cut by a band edge goes on where painting the
    // whole line puts it, and each band's deflate run follows the one before.
    void bandsMakeTheWholePicture_data() {
        QTest::addColumn<QRect>("part");
        QTest::addColumn<int>("rows");
        QTest::addColumn<unsigned>("threads");
        const QRect board(0, 0, 302, 227);
        QTest::newRow("whole board, 5 rows, 3 threads") << board << 5 << 3u;
        QTest::newRow("off the origin, 7 rows, 4 threads") << QRect(23, 17, 250, 190) << 7 << 4u;
        QTest::newRow("one row a band, 2 threads") << QRect(40, 60, 200, 40) << 1 << 2u;
        QTest::newRow("one band, one thread") << QRect(23, 17, 250, 190) << 500 << 1u;
    }
    void bandsMakeTheWholePicture() {
        QFETCH(QRect, part);
        QFETCH(int, rows);
        QFETCH(unsigned, threads);
        QtTextMetrics metrics;
        Surface s(metrics);
        drawCrossedBoard(s);
        const QImage whole = renderSurface(s, kPixelsPerMm);
        QCOMPARE(whole.size(), QSize(302, 227));
        QTemporaryDir dir;
        const std::string path = dir.filePath("board.png").toStdString();
        std::string reason;
        QVERIFY2(writePngPicture(s, requestOf(part, PictureBackground::Board), path, &reason,
                                 {std::int64_t{part.width()} * rows, threads}),
                 reason.c_str());
        const QImage saved = readPng(path);
        QCOMPARE(saved.format(), QImage::Format_RGB32); // no alpha in the file
        QCOMPARE(saved.dotsPerMeterX(), 3780);
        QCOMPARE(saved, whole.copy(part));
        QCOMPARE(filesIn(dir), QStringList{"board.png"});
    }

    // Without a background the board's empty places are clear and the cells opaque; on white,
    // those places are white. The gaps of a hatched cell show what lies below, clear or white.
    void backgroundsOfThePicture() {
        QtTextMetrics metrics;
        Surface s(metrics);
        s.setWidth(40);
        s.setHeight(30);
        s.setScale(40, 30);
        s.setBackgroundColor(0x808080);
        s.setFillColor(kCellColor);
        s.setFillPattern(0);
        s.rectangle(10, 10, 20, 16);
        s.setFillPattern(2); // horizontal lines
        s.rectangle(24, 4, 36, 24);
        QTemporaryDir dir;
        const std::string path = dir.filePath("board.png").toStdString();
        const QRect part(0, 0, 140, 100);
        const QPoint empty(4, 4), cell(56, 48), hatch(112, 50);
        std::string reason;

        QVERIFY2(writePngPicture(s, requestOf(part, PictureBackground::None), path, &reason,
                                 {140 * 9, 3}),
                 reason.c_str());
        QImage clear = readPng(path);
        QVERIFY(clear.hasAlphaChannel());
        clear = clear.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(clear.pixel(empty)), 0);
        QCOMPARE(clear.pixel(cell), toQColor(kCellColor).rgba());
        bool clearGap = false, lineOfTheHatch = false;
        for (int y = hatch.y() - 8; y < hatch.y() + 8; ++y) {
            clearGap = clearGap || qAlpha(clear.pixel(hatch.x(), y)) == 0;
            lineOfTheHatch = lineOfTheHatch || clear.pixel(hatch.x(), y) == clear.pixel(cell);
        }
        QVERIFY(clearGap);
        QVERIFY(lineOfTheHatch);

        QVERIFY2(writePngPicture(s, requestOf(part, PictureBackground::White), path, &reason),
                 reason.c_str());
        const QImage white = readPng(path);
        QVERIFY(!white.hasAlphaChannel());
        QCOMPARE(white.pixel(empty), qRgb(255, 255, 255));
        QCOMPARE(white.pixel(cell), toQColor(kCellColor).rgb());
        for (int y = hatch.y() - 8; y < hatch.y() + 8; ++y) {
            const QRgb pixel = white.pixel(hatch.x(), y);
            QVERIFY(pixel == qRgb(255, 255, 255) || pixel == white.pixel(cell));
        }
    }

    // A size PNG cannot hold, or no size at all, is refused before anything is painted or
    // written, with the size named.
    void sizesRefused_data() {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QString>("named");
        QTest::newRow("no width") << qint64(0) << qint64(10) << "0 × 10 punkter";
        QTest::newRow("negative height") << qint64(10) << qint64(-3) << "10 × -3 punkter";
        QTest::newRow("taller than PNG allows")
            << qint64(2) << qint64(2147483648) << "2 × 2147483648 punkter";
        QTest::newRow("wider than PNG allows")
            << qint64(3000000000) << qint64(1) << "3000000000 × 1 punkter";
    }
    void sizesRefused() {
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(QString, named);
        QtTextMetrics metrics;
        Surface s(metrics);
        PictureRequest request;
        request.frame.width = width;
        request.frame.height = height;
        QTemporaryDir dir;
        std::string reason;
        QVERIFY(!writePngPicture(s, request, dir.filePath("big.png").toStdString(), &reason));
        QVERIFY2(QString::fromStdString(reason).contains(named), reason.c_str());
        QVERIFY(filesIn(dir).isEmpty());
    }

    // Cancelled after two bands, the picture stops: the old file keeps its bytes and no
    // temporary file is left. Each band written was told on the thread that asked.
    void aCancelKeepsTheOldFile() {
        QtTextMetrics metrics;
        Surface s(metrics);
        drawCrossedBoard(s);
        QTemporaryDir dir;
        const QString path = dir.filePath("board.png");
        test::writeBytes(path.toStdString(), "previous");
        CancellingProgress progress(2);
        PictureRequest request = requestOf(QRect(0, 0, 302, 227), PictureBackground::Board);
        request.progress = &progress;
        std::string reason;
        QVERIFY(!writePngPicture(s, request, path.toStdString(), &reason, {302 * 10, 4}));
        QCOMPARE(reason, std::string("Bildet ble avbrutt."));
        using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;
        QCOMPARE(progress.calls, (Calls{{1, 23}, {2, 23}}));
        QVERIFY(progress.onCallingThread);
        QCOMPARE(test::readBytes(path.toStdString()), "previous");
        QCOMPARE(filesIn(dir), QStringList{"board.png"});
    }

    // A folder that is not there, or a disk that fills up halfway, is reported, and the old
    // file stays with no temporary file beside it.
    void aFailedWriteIsReported_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("no such folder") << "gone/board.png" << false;
        QTest::newRow("disk full") << "board.png" << true;
    }
    void aFailedWriteIsReported() {
        QFETCH(QString, name);
        QFETCH(bool, diskFull);
        QtTextMetrics metrics;
        Surface s(metrics);
        drawCrossedBoard(s);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        test::writeBytes(path.toStdString(), "previous");
        std::string reason;
        {
            std::optional<test::FileSizeLimit> limit;
            if (diskFull)
                limit.emplace(1000);
            QVERIFY(!writePngPicture(s, requestOf(QRect(0, 0, 302, 227), PictureBackground::Board),
                                     path.toStdString(), &reason, {302 * 10, 3}));
        }
        QVERIFY(!reason.empty());
        if (diskFull) {
            QCOMPARE(test::readBytes(path.toStdString()), "previous");
            QCOMPARE(filesIn(dir), QStringList{"board.png"});
        } else {
            QVERIFY(filesIn(dir).isEmpty());
        }
    }
};

VIRLO_TEST(PngPictureTest)
#include "pngpicture_test.moc"
