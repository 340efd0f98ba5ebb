/*
 * Checks how the board becomes a picture: the BMP header and size limits, the bitmap painted in
 * bands, the save and clipboard commands, the real PNG, SVG and PDF writers, and printing. The
 * command tests mostly use the scripted toolkit, which takes queued paths and type choices, can be
 * told to fail or cancel, and records what it was asked to do. The band test and the test of the
 * real writers go to disk instead and compare what was written. Where a test draws the board, it
 * calls redrawAll after changing the store or the zoom, because the pictures are painted from the
 * canvas and not from the store.
 */
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTest>
#include <QWidget>

#include "board/redraw/redraw.h"
#include "core/codec.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "export/bmpfile.h"
#include "export/exportfixture.h"
#include "export/picturecommands.h"
#include "export/pictureframe.h"
#include "export/qt/printproject.h"
#include "platform/qt/surfacebitmap.h"
#include "platform/qt/surfacepainter.h"
#include "platform/qt/surfacepicture.h"
#include "support/testmain.h"

using namespace virlo;
using test::readBytes;

namespace {

// 96 pixels to an inch of 25.4 mm, about 3.78 pixels per mm. That is the 3780 pixels per metre
// given to the BMP header elsewhere in these tests.
constexpr double kPixelsPerMm = 96 / 25.4;

// Reads four bytes with the lowest first, as BMP stores its numbers. It starts at the highest byte
// and shifts left; the cast to unsigned char keeps a byte above 127 from spreading its sign over
// the result. The four bytes from at have to lie within the string.
std::uint32_t le32(const std::string& bytes, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void headerOfA24BitBitmap() {
        const std::string h = bmpHeader(3, 2, 3780);
        // 14 bytes of file header and 40 of picture header. The pixels follow directly, which is
        // why the offset at byte 10 is 54 too.
        QCOMPARE(h.size(), size_t(54));
        QVERIFY(h.starts_with("BM"));
        // Three pixels take 9 bytes, and BMP rows are filled up to a multiple of 4, hence 12. The
        // two rows give the 24 bytes expected at offset 34, and 78 for the whole file.
        QCOMPARE(le32(h, 2), 54u + 2 * 12); // rows of 3 pixels padded to 12 bytes
        QCOMPARE(le32(h, 10), 54u);
        QCOMPARE(le32(h, 18), 3u);
        QCOMPARE(le32(h, 22), 2u);
        // The bit count is a 16-bit field, so the mask drops the two bytes of the next field that
        // le32 reads with it.
        QCOMPARE(le32(h, 28) & 0xFFFF, 24u);
        QCOMPARE(le32(h, 34), 24u);
        QCOMPARE(le32(h, 38), 3780u);
    }

    void largestBitmap_data() {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<bool>("fits");
        QTest::newRow("small") << qint64(800) << qint64(600) << true;
        // A picture without pixels is refused although its file would be small.
        QTest::newRow("empty") << qint64(0) << qint64(600) << false;
        // A row is 40000 * 3 = 120000 bytes. 35791 rows and the header make 4294920054 bytes, just
        // below the 4294967296 that a 32-bit size field cannot hold; one row more makes
        // 4295040054.
        QTest::newRow("just under 4 GB") << qint64(40000) << qint64(35791) << true;
        QTest::newRow("over 4 GB") << qint64(40000) << qint64(35792) << false;
        // The width is above 2147483647, the most a signed 32-bit field holds, so the columns here
        // must be 64 bits wide.
        QTest::newRow("too wide") << qint64(3000000000) << qint64(1) << false;
    }
    void largestBitmap() {
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QTEST(fitsBmpFile({width, height}), "fits");
    }

    // The surface painted in bands gives the picture painted whole, pixel for pixel, in a file
    // any reader takes; an empty board is all background.
    // Dashed links run slanting across many band edges: each band goes on with the dashes of
    // the whole line.
    void bandsMakeTheWholePicture() {
        test::ExportApp t;
        t.method("Første", "en lang oppsummering som brytes", "", numberText(65535));
        // Methods get position 0, 0 from the fixture. Writing a new tag value into the stored
        // record moves the cell before the board is drawn.
        t.a().store.itemList.replace(
            0, setTagValue(t.a().store.itemList.line(0), "positionX", numberText(30)));
        t.method("Andre");
        t.link("Første", "Andre");
        const float corners[][2] = {{10, 140}, {200, 30}, {230, 190}, {15, 260}};
        for (int c = 0; c < 4; ++c) {
            const std::string name = "Hjørne " + std::to_string(c);
            t.method(name);
            // The method just added is the last line of the list, so its index is count - 1.
            const int i = t.a().store.itemList.count() - 1;
            std::string item = t.a().store.itemList.line(i);
            item = setTagValue(item, "positionX", numberText(corners[c][0]));
            t.a().store.itemList.replace(i,
                                         setTagValue(item, "positionY", numberText(corners[c][1])));
        }
        t.link("Hjørne 0", "Hjørne 1");
        t.link("Hjørne 1", "Hjørne 2");
        t.link("Hjørne 3", "Hjørne 1");
        t.link("Første", "Hjørne 2");
        const std::string path = t.folder() + "board.bmp";
        std::string reason;
        // Outlines one pixel wide at zoom 1, two at zoom 2.
        for (const float zoom : {2.f, 1.f}) {
            t.a().state.zoomFactor = zoom;
            // The zoom only reaches the canvas through a redraw. Without it both rounds would
            // compare the same picture.
            redrawAll(t.a());
            const QImage whole = renderSurface(t.a().canvas, kPixelsPerMm);
            // The last argument is the number of pixels a band may hold, so width * rows gives
            // bands of that many rows. The small odd heights put many band edges across the
            // slanting links.
            for (const int rows : {5, 7, 64}) {
                QVERIFY(writeSurfaceBitmap(t.a().canvas, kPixelsPerMm, path, &reason,
                                           std::int64_t(whole.width()) * rows));
                QImage saved(QString::fromStdString(path), "BMP");
                QCOMPARE(saved.size(), whole.size());
                // QImage counts pictures of different formats as unequal, so the loaded file is
                // brought to the format of the painted one first.
                QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), whole);
                QCOMPARE(fileSize(path), std::uint64_t(bmpFileSize(whole.width(), whole.height())));
            }
        }
        const QImage whole = renderSurface(t.a().canvas, kPixelsPerMm);

        // Clearing removes what is drawn but keeps the size and the background colour, which the
        // checks below rely on.
        t.a().canvas.clear();
        QVERIFY(writeSurfaceBitmap(t.a().canvas, kPixelsPerMm, path, &reason, 5000));
        QImage empty(QString::fromStdString(path), "BMP");
        QCOMPARE(empty.size(), whole.size());
        const QRgb background = toQColor(t.a().canvas.backgroundColor()).rgb();
        for (int y = 0; y < empty.height(); ++y)
            for (int x = 0; x < empty.width(); ++x)
                QCOMPARE(empty.pixel(x, y), background);
    }

    void aCutBitmapNeverReplacesTheFile() {
        test::ExportApp t;
        const std::string path = t.folder() + "board.bmp";
        test::writeBytes(path, "previous");
        {
            // The inner block ends the writer's life before the folder is looked at, so that
            // anything it removes when destroyed is gone by then.
            BmpFileWriter writer;
            std::string reason;
            QVERIFY(writer.open(path, 2, 2, 3780, &reason));
            const std::uint32_t row[2] = {0xFF0000FF, 0xFF00FF00};
            QVERIFY(writer.writeRow(row, &reason));
            // Two rows were promised and one written, so the commit has to fail and give a reason.
            QVERIFY(!writer.commit(&reason));
            QVERIFY(!reason.empty());
        }
        QCOMPARE(readBytes(path), "previous");
        // Hidden files are listed too, so a temporary file with a leading dot would show up.
        // Besides the bitmap only virlo.cfg is expected in the folder.
        QCOMPARE(QDir(QString::fromStdString(t.folder())).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"board.bmp", "virlo.cfg"}));
    }

    void savePictureAsksAndPutsTheProjectFileBack() {
        test::ExportApp t;
        // A project is open before the picture is saved. Its name and folder must be the same
        // afterwards, or the next save of the project would go to the picture's path.
        t.a().state.currentFileName = "p.vlp";
        t.a().state.currentFileFolder = "/work/";
        t.toolkit.saveChoices.push_back(t.folder() + "b.bmp");
        savePicture(t.a());
        // The order of the types counts: a chosen type is told by its place in this list, from 0
        // for BMP to 3 for PDF, and the rows of the next test use those numbers.
        QCOMPARE(t.toolkit.saveDialogs.back().filter,
                 "Punktgrafikk (*.bmp)|*.bmp|PNG-bilde (*.png)|*.png|SVG-tegning (*.svg)|*.svg|"
                 "PDF-dokument (*.pdf)|*.pdf");
        QCOMPARE(t.toolkit.saveDialogs.back().defaultExtension, "bmp");
        QCOMPARE(t.toolkit.savedBitmaps, std::vector<std::string>{t.folder() + "b.bmp"});
        QCOMPARE(t.a().state.currentFileName, "p.vlp");
        QCOMPARE(t.a().state.currentFileFolder, "/work/");
        QVERIFY(t.toolkit.messages.empty());

        // No choice is left in the queue, which the scripted dialog answers as a cancel. The count
        // stays at 1 from the first save.
        savePicture(t.a()); // cancelled
        QCOMPARE(t.toolkit.savedBitmaps.size(), size_t(1));
        QVERIFY(t.toolkit.savedPictures.empty());
    }

    // A known ending names the format whatever type is chosen in the list; any other name is
    // written in the chosen type.
    void theFormatFollowsTheEndingOrTheChosenType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format"); // PictureFormat
        const auto bmp = int(PictureFormat::Bmp), png = int(PictureFormat::Png),
                   svg = int(PictureFormat::Svg), pdf = int(PictureFormat::Pdf);
        QTest::newRow("bmp") << "b.bmp" << 0 << bmp;
        QTest::newRow("png, bmp chosen") << "b.png" << 0 << png;
        QTest::newRow("capitals") << "B.SvG" << 0 << svg;
        QTest::newRow("pdf, png chosen") << "b.pdf" << 1 << pdf;
        QTest::newRow("bmp, pdf chosen") << "b.bmp" << 3 << bmp;
        QTest::newRow("no ending, svg chosen") << "brett" << 2 << svg;
        // An ending that names no known format does not decide anything, and the name is kept as
        // typed: PNG data goes to brett.jpg.
        QTest::newRow("other ending, png chosen") << "brett.jpg" << 1 << png;
        // Only the last part of the path is searched for an ending. The dot in "ut.d" must not be
        // taken for one.
        QTest::newRow("dot in the folder only") << "ut.d/brett" << 3 << pdf;
        // With -1 no type is queued, and the command falls back to BMP.
        QTest::newRow("no type told") << "brett" << -1 << bmp;
    }
    void theFormatFollowsTheEndingOrTheChosenType() {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, format);
        test::ExportApp t;
        t.method("Eneste");
        // The frame is worked out from the cells' boxes, which the redraw sets.
        redrawAll(t.a());
        const std::string path = t.folder() + name.toStdString();
        t.toolkit.saveChoices.push_back(path);
        if (type >= 0)
            t.toolkit.saveTypeChoices.push_back(type);
        t.toolkit.pixelsPerMm = 2;
        savePicture(t.a());
        QVERIFY(t.toolkit.messages.empty());
        if (format == int(PictureFormat::Bmp)) {
            // BMP goes through a call of its own in the toolkit, without frame, titles or
            // progress. The other formats share the picture call checked below.
            QCOMPARE(t.toolkit.savedBitmaps, std::vector<std::string>{path});
            QVERIFY(t.toolkit.savedPictures.empty());
            QVERIFY(t.toolkit.progressCalls.empty());
            return;
        }
        QVERIFY(t.toolkit.savedBitmaps.empty());
        QCOMPARE(t.toolkit.savedPictures.size(), size_t(1));
        const auto& saved = t.toolkit.savedPictures[0];
        QCOMPARE(saved.path, path);
        QCOMPARE(int(saved.format), format);
        // The exporter's frame and titles: the cells cropped at the board's resolution.
        const PictureFrame frame = pictureFrameOf(t.a(), 2, PictureSizing{});
        QCOMPARE(saved.frame.pixelsPerMm, 2.0);
        QCOMPARE(saved.frame.left, frame.left);
        QCOMPARE(saved.frame.top, frame.top);
        QCOMPARE(saved.frame.width, frame.width);
        QCOMPARE(saved.frame.height, frame.height);
        QCOMPARE(int(saved.frame.background), int(PictureBackground::Board));
        QVERIFY(saved.titleOf);
        QCOMPARE(saved.titleOf(0), cellTitles(t.a())(0));
        // The writer is given something to report to, which is how it shows progress and learns of
        // a cancel.
        QVERIFY(saved.watched);
        const std::string label = "begin Lagrer «" + fileNameOf(path) + "» … [Avbryt]";
        // The label shows the file name without its folder. The entries must come in this order,
        // with the closing one last.
        QCOMPARE(t.toolkit.progressCalls, (std::vector<std::string>{label, "1/2", "end"}));
    }

    // Too big for a BMP is said once BMP is chosen, in the words it always had; the other
    // formats are still offered, with their own limits, told by their writers.
    void failedRefusedAndCancelledPicturesAreSaid() {
        test::ExportApp t;
        // The scripted writer fails with this reason, and the command puts it after its own line
        // naming the file.
        t.toolkit.bitmapFailure = "Det er ikke mer plass på disken.";
        t.toolkit.saveChoices.push_back("/x/b.bmp");
        savePicture(t.a());
        QCOMPARE(t.toolkit.messages.back().text,
                 "Filen '/x/b.bmp' kunne ikke lagres.\nDet er ikke mer plass på disken.");
        t.toolkit.bitmapFailure.clear();

        // At 3 bytes a pixel this is about 30 GB, far above what a BMP can hold.
        t.toolkit.pictureSize = {100000, 100000};
        t.toolkit.saveChoices.push_back("/x/b.bmp");
        savePicture(t.a());
        // The one entry is the failed save above, which was recorded too. The oversized bitmap was
        // refused before the toolkit was asked to write it.
        QCOMPARE(t.toolkit.savedBitmaps.size(), size_t(1));
        QCOMPARE(t.toolkit.messages.back().text,
                 "Brettet er for stort til å lagres som BMP-bilde (100000 × 100000 punkter). "
                 "Zoom ut eller komprimér brettet.");
        QCOMPARE(t.toolkit.messages.size(), size_t(2));
        t.toolkit.saveChoices.push_back("/x/b.png");
        savePicture(t.a());
        // The same size goes on to the PNG writer with no new message, since the BMP limit does
        // not apply to it.
        QCOMPARE(t.toolkit.savedPictures.size(), size_t(1));
        QCOMPARE(t.toolkit.messages.size(), size_t(2));

        t.toolkit.pictureFailure = "Bildet er for stort for PNG-formatet.";
        t.toolkit.saveChoices.push_back("/x/b.png");
        savePicture(t.a());
        QCOMPARE(t.toolkit.messages.back().text,
                 "Filen '/x/b.png' kunne ikke lagres.\nBildet er for stort for PNG-formatet.");
        // Progress has to be closed after a failure as well, or it would stay open over the board.
        QCOMPARE(t.toolkit.progressOpen, 0);
        // Avbryt pressed: the user knows, and nothing is said.
        t.toolkit.pictureFailure.clear();
        t.toolkit.cancelPressed = true;
        t.toolkit.saveChoices.push_back("/x/b.svg");
        savePicture(t.a());
        // Three calls have reached the picture writer: one that worked, one that failed and this
        // cancelled one. Only the failed one added a message.
        QCOMPARE(t.toolkit.savedPictures.size(), size_t(3));
        QCOMPARE(t.toolkit.messages.size(), size_t(3));
        QCOMPARE(t.toolkit.progressOpen, 0);

        // The size is still 100000 by 100000, so the copy is refused with a message and no image
        // is put on the clipboard.
        copyPictureToClipboard(t.a());
        QCOMPARE(t.toolkit.clipboardImages, 0);
        QCOMPARE(t.toolkit.messages.size(), size_t(4));

        t.toolkit.pictureSize = {800, 600};
        copyPictureToClipboard(t.a());
        // One clear in total, after two copies: the refused copy left the clipboard's contents
        // alone.
        QCOMPARE(t.toolkit.clipboardClears, 1);
        QCOMPARE(t.toolkit.clipboardImages, 1);
    }

    // Each format written from the command by the program's own writers, over a file that was
    // there; a picture cancelled at once keeps that file. No temporary file is left either way.
    void eachFormatIsWrittenFromTheCommand_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArrayList>("starts"); // any of these
        QTest::newRow("png") << "b.png" << QByteArrayList{"\x89PNG\r\n\x1a\n"};
        QTest::newRow("svg") << "b.svg" << QByteArrayList{"<svg", "<?xml"};
        QTest::newRow("pdf") << "b.pdf" << QByteArrayList{"%PDF-"};
    }
    void eachFormatIsWrittenFromTheCommand() {
        QFETCH(QString, name);
        QFETCH(QByteArrayList, starts);
        test::ExportApp t;
        t.method("Første", "en oppsummering");
        t.method("Andre");
        t.a().store.itemList.replace(
            1, setTagValue(t.a().store.itemList.line(1), "positionX", numberText(90)));
        t.link("Første", "Andre");
        redrawAll(t.a());
        t.toolkit.writePicture = writeSurfacePicture;
        const std::string path = t.folder() + name.toStdString();
        // The names stand in the order the folder listing gives them, as the lists are compared
        // entry by entry.
        const QStringList onlyTheFile{name, "virlo.cfg"};
        const auto files = [&] {
            return QDir(QString::fromStdString(t.folder())).entryList(QDir::Files | QDir::Hidden);
        };
        // The old contents show which way it went: they must survive the cancelled save and be
        // replaced by the finished one.
        test::writeBytes(path, "previous");

        t.toolkit.cancelPressed = true;
        t.toolkit.saveChoices.push_back(path);
        savePicture(t.a());
        QVERIFY(t.toolkit.messages.empty());
        QCOMPARE(readBytes(path), "previous");
        QCOMPARE(files(), onlyTheFile);

        t.toolkit.cancelPressed = false;
        t.toolkit.saveChoices.push_back(path);
        savePicture(t.a());
        // The message is kept in a variable so that a failed save prints its reason in the test
        // log. It also has to outlive the pointer taken from it in the check.
        const std::string said = t.toolkit.messages.empty() ? "" : t.toolkit.messages[0].text;
        QVERIFY2(said.empty(), said.c_str());
        const std::string written = readBytes(path);
        // The first bytes tell the format. An SVG may open with its root tag or with an XML
        // declaration, so one match is enough.
        QVERIFY(std::any_of(starts.begin(), starts.end(), [&](const QByteArray& magic) {
            return written.starts_with(magic.toStdString());
        }));
        QCOMPARE(files(), onlyTheFile);
        QCOMPARE(t.toolkit.progressOpen, 0);
    }

    void printingPutsTheAreaOnOnePage() {
        test::ExportApp t;
        QWidget area;
        area.resize(400, 300);
        QPrinter printer;
        // Printing to a PDF file needs no printer on the machine and leaves something to read
        // back.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(t.folder() + "print.pdf"));
        QVERIFY(printWidget(area, printer));
        const std::string pdf = readBytes(t.folder() + "print.pdf");
        QVERIFY(pdf.starts_with("%PDF"));
        // A PDF's page tree holds its number of pages under /Count.
        QVERIFY(pdf.find("/Count 1") != std::string::npos);
    }
};

VIRLO_TEST(PictureTest)
#include "picture_test.moc"
