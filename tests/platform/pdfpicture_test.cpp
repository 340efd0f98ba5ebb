#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/qt/pdfpicture.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacepainter.h"
#include "support/filesizelimit.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr double kPixelsPerMm = 96 / 25.4;
constexpr std::int32_t kBoardColour = 0xC0E0F0;

const char* const kNames[] = {"Blåbærsyltetøy()", "ÆØÅ æøå", "lesOrdre1()", "Søk_Ærlig()"};

// Four cells side by side, each a box with a fill of its own, its name in bold and a line of
// text under it, joined by dashed links; and one cell far off to the right that the frame
// leaves out.
void drawCells(Surface& s) {
    s.setWidth(400);
    s.setHeight(100);
    s.setScale(400, 100);
    s.setBackgroundColor(kBoardColour);
    for (int i = 0; i < 5; ++i) {
        const float x = i < 4 ? 10 + 45.0f * i : 330;
        s.setPenStyle(PenStyle::Solid);
        s.setPenWidth(1 + i % 2);
        s.setFillPattern(i % 4 == 0 ? 0 : 2 + 2 * i);
        s.setFillColor(i % 2 ? 0x204080 : 0xFFFFFF);
        s.rectangle(x, 20, x + 40, 45);
        s.setBold(true);
        s.setFontSize(8);
        s.setCurrentPosition(x + 2, 22);
        s.print(i < 4 ? kNames[i] : "Utenfor()");
        s.setBold(false);
        s.setFontSize(6);
        s.setCurrentPosition(x + 2, 32);
        s.print("gjør noe");
        s.setPenStyle(PenStyle::Dashed);
        s.line(x + 40, 30, x + 45, 70);
        s.circle(x + 20, 60, 4);
    }
}

// The frame round the four first cells, as a crop would give it.
PictureFrame cellsFrame(PictureBackground background = PictureBackground::Board) {
    PictureFrame frame;
    frame.pixelsPerMm = kPixelsPerMm;
    frame.left = 20;
    frame.top = 40;
    frame.width = 720;
    frame.height = 260;
    frame.background = background;
    return frame;
}

// A cell as the board draws it in a layer of its own: a hatched box with its name.
void drawHatchedCell(Surface& s, std::uint64_t layer, float x, std::int32_t colour,
                     const char* name) {
    s.picture().beginLayer(layer);
    s.setPenStyle(PenStyle::Solid);
    s.setPenWidth(1);
    s.setFillPattern(5);
    s.setFillColor(colour);
    s.rectangle(x, 10, x + 40, 30);
    s.setBold(true);
    s.setFontSize(8);
    s.setCurrentPosition(x + 2, 12);
    s.print(name);
    s.picture().endLayer();
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Answers false once the picture has come this far (a share of the whole).
class CancelWhen : public PictureProgress {
public:
    explicit CancelWhen(double share) : share_(share) {}
    bool advance(std::int64_t done, std::int64_t total) override {
        return static_cast<double>(done) < share_ * static_cast<double>(total);
    }

private:
    double share_;
};

} // namespace

class PdfPictureTest : public QObject {
    Q_OBJECT
    QtTextMetrics metrics_;
    Surface cells_{metrics_};
    QTemporaryDir dir_;

    QString pathOf(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    bool write(const PictureFrame& frame, const QString& path, std::string* reason,
               PictureProgress* progress = nullptr) {
        PictureRequest request;
        request.format = PictureFormat::Pdf;
        request.frame = frame;
        request.progress = progress;
        return writePdfPicture(cells_, request, path.toStdString(), reason);
    }

private slots:
    void initTestCase() { drawCells(cells_); }

    // Every name in the frame is found as text, æøå and all, and the one outside is not; the
    // page is the frame's size.
    void namesAreTextOnAPageTheFramesSize() {
        const QString path = pathOf("celler.pdf");
        std::string reason;
        QVERIFY2(write(cellsFrame(), path, &reason), reason.c_str());
        const QString text = run("pdftotext", {path, "-"});
        for (const char* name : kNames)
            QVERIFY2(text.contains(QString::fromUtf8(name)), name);
        QVERIFY(!text.contains("Utenfor"));
        const QRegularExpressionMatch size =
            QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")
                .match(run("pdfinfo", {path}));
        QVERIFY(size.hasMatch());
        const double pointsPerPixel = 72 / 25.4 / kPixelsPerMm;
        QCOMPARE(qRound(size.captured(1).toDouble() * 100), qRound(720 * pointsPerPixel * 100));
        QCOMPARE(qRound(size.captured(2).toDouble() * 100), qRound(260 * pointsPerPixel * 100));
    }

    // The page's content is deflated: no name can be read in the file's bytes.
    void theContentIsCompressed() {
        const QString path = pathOf("pakket.pdf");
        std::string reason;
        QVERIFY2(write(cellsFrame(), path, &reason), reason.c_str());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("/FlateDecode"));
        QVERIFY(!bytes.contains("gjør"));
        QVERIFY(!bytes.contains(" Tj") && !bytes.contains(" TJ"));
    }

    // Rendered at the frame's resolution, the page has the pixels of the board's painting of
    // the frame up to the edges of shapes and letters; a picture without background is white.
    void thePageLooksLikeThePainting_data() {
        QTest::addColumn<PictureBackground>("background");
        QTest::addColumn<QRgb>("ground");
        QTest::newRow("board") << PictureBackground::Board << qRgb(0xF0, 0xE0, 0xC0);
        QTest::newRow("white") << PictureBackground::White << qRgb(255, 255, 255);
        QTest::newRow("none") << PictureBackground::None << qRgb(255, 255, 255);
    }
    void thePageLooksLikeThePainting() {
        QFETCH(PictureBackground, background);
        QFETCH(QRgb, ground);
        const PictureFrame frame = cellsFrame(background);
        const QString path = pathOf("bilde.pdf");
        std::string reason;
        QVERIFY2(write(frame, path, &reason), reason.c_str());
        const QString rendered = pathOf("bilde");
        run("pdftoppm", {"-r", "96", "-png", "-singlefile", path, rendered});
        const QImage page = QImage(rendered + ".png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.size(), QSize(720, 260));

        QImage painted(720, 260, QImage::Format_RGB32);
        painted.fill(ground);
        {
            QPainter painter(&painted);
            painter.translate(-20, -40);
            paintSurface(painter, cells_, kPixelsPerMm, QRectF(20, 40, 720, 260), QColor(ground));
        }
        // Halved, so a line antialiased on the page and not in the painting, or half a pixel
        // apart, counts for little; the letters' edges, drawn by another rasteriser, still
        // differ by about a hundredth.
        const QSize half(360, 130);
        const QImage a = page.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage b = painted.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int differing = 0;
        for (int y = 0; y < half.height(); ++y)
            for (int x = 0; x < half.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                        std::abs(qBlue(p) - qBlue(q)) >
                    96)
                    ++differing;
            }
        QVERIFY2(differing < half.width() * half.height() / 50,
                 qPrintable(QString::number(differing)));
        QCOMPARE(page.pixel(1, 1), ground);
    }

    // A cancel, at the start or once written, or a file that cannot be written, gives no file:
    // the one there stays and nothing is left beside it.
    void aFailedOrCancelledPictureKeepsTheOldFile_data() {
        QTest::addColumn<double>("cancelAt");
        QTest::addColumn<bool>("intoAFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cancelled at once") << 0.0 << false << "Bildet ble avbrutt.";
        QTest::newRow("cancelled once written") << 1.0 << false << "Bildet ble avbrutt.";
        QTest::newRow("a folder in the way") << 2.0 << true << "";
        QTest::newRow("a full disk") << 2.0 << false << "";
    }
    void aFailedOrCancelledPictureKeepsTheOldFile() {
        QFETCH(double, cancelAt);
        QFETCH(bool, intoAFolder);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = folder.filePath("gammel.pdf");
        if (intoAFolder) {
            QVERIFY(QDir(folder.path()).mkdir("gammel.pdf"));
        } else {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("den gamle");
        }
        CancelWhen progress(cancelAt);
        std::string why;
        {
            // Past the old file's bytes, so the disk fills up while the picture is written.
            std::optional<test::FileSizeLimit> limit;
            if (cancelAt > 1 && !intoAFolder)
                limit.emplace(600);
            QVERIFY(!write(cellsFrame(), path, &why, &progress));
        }
        if (reason.isEmpty())
            QVERIFY(!why.empty());
        else
            QCOMPARE(QString::fromStdString(why), reason);
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"gammel.pdf"});
        if (!intoAFolder) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("den gamle"));
        }
    }

    // A cell drawn again over the links with a hatched box hides its first drawing, whose
    // name would otherwise be found twice on a page without background; each hatch is one
    // pattern in each colour it is drawn in, however many boxes use it.
    void aCellDrawnAgainIsWrittenOnceAndEachHatchOnce() {
        QtTextMetrics metrics;
        Surface s(metrics);
        s.setWidth(200);
        s.setHeight(50);
        s.setScale(200, 50);
        drawHatchedCell(s, 0, 10, 0xFF0000, "Første()");
        drawHatchedCell(s, 1, 60, 0xFF0000, "Andre()");
        drawHatchedCell(s, 2, 110, 0x00FF00, "Tredje()");
        s.setPenStyle(PenStyle::Dashed);
        s.line(30, 20, 130, 20);
        drawHatchedCell(s, 0, 10, 0xFF0000, "Første()");
        drawHatchedCell(s, 2, 110, 0x00FF00, "Tredje()");
        PictureRequest request;
        request.frame.pixelsPerMm = kPixelsPerMm;
        request.frame.width = 760;
        request.frame.height = 190;
        request.frame.background = PictureBackground::None;
        const QString path = pathOf("lag.pdf");
        std::string reason;
        QVERIFY2(writePdfPicture(s, request, path.toStdString(), &reason), reason.c_str());
        const QString text = run("pdftotext", {path, "-"});
        for (const char* name : {"Første()", "Andre()", "Tredje()"})
            QCOMPARE(text.count(QString::fromUtf8(name)), 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("/PatternType 1"), 2);
    }

    // Texts keep the look of the font the painter draws with as far as the standard fonts
    // go, and the characters a PDF string quotes come out as written.
    void textsTakeTheNearestStandardFont_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("standard");
        QTest::newRow("the board's font") << "Arial" << false << "Helvetica";
        QTest::newRow("bold") << "Arial" << true << "Helvetica-Bold";
        QTest::newRow("serif") << "Liberation Serif" << false << "Times-Roman";
        QTest::newRow("serif bold") << "Liberation Serif" << true << "Times-Bold";
        QTest::newRow("monospace") << "Liberation Mono" << false << "Courier";
    }
    void textsTakeTheNearestStandardFont() {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(QString, standard);
        QtTextMetrics metrics;
        Surface s(metrics);
        s.setWidth(100);
        s.setHeight(30);
        s.setScale(100, 30);
        s.setFontName(family.toStdString());
        s.setBold(bold);
        s.setFontSize(10);
        s.setCurrentPosition(5, 5);
        const char* const quoted = R"(les(a\b) ))";
        s.print(quoted);
        PictureRequest request;
        request.frame.pixelsPerMm = kPixelsPerMm;
        request.frame.width = 380;
        request.frame.height = 110;
        const QString path = pathOf("skrift.pdf");
        std::string reason;
        QVERIFY2(writePdfPicture(s, request, path.toStdString(), &reason), reason.c_str());
        QVERIFY(run("pdftotext", {path, "-"}).contains(QString::fromUtf8(quoted)));
        const QStringList fonts = run("pdffonts", {path}).split('\n').mid(2);
        QCOMPARE(fonts.filter(QRegularExpression("\\S")).size(), 1);
        QCOMPARE(fonts.first().section(' ', 0, 0), standard);
    }
};

VIRLO_TEST(PdfPictureTest)
#include "pdfpicture_test.moc"
