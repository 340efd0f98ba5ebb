// virlo-export run as a program: its files against the program's own exports of the same plan,
// its pictures against each other, and its refusals.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <sys/stat.h>
#include <unistd.h>

#include "board/view.h"
#include "cli/headlesstoolkit.h"
#include "core/codec.h"
#include "core/cp1252.h"
#include "export/exportfile.h"
#include "export/htmlexport.h"
#include "export/pictureframe.h"
#include "export/textsummary.h"
#include "platform/qt/surfacebitmap.h"
#include "support/guiapp.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// One finished run as the tests compare it. Standard output stays raw bytes, because texts arrive
// in Windows-1252 or UTF-8 and with CRLF or LF, and a decoded string would hide those differences.
// Standard error is decoded, because the tests look for words such as "én" in it.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// The exporter run in folder; standard input gives it input, or the file named stdinFile.
Run runExporter(const QStringList& args, const QString& folder, const QByteArray& input = {},
                const QString& stdinFile = {}) {
    QProcess p;
    // File names in args are relative, so they resolve in the test's own folder, and messages
    // quote them as the test spelt them.
    p.setWorkingDirectory(folder);
    // Without it Qt warns on every start, so a warning let through shows in every run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    p.setProcessEnvironment(env);
    // The child gets the file itself as its standard input, not a pipe with the same bytes.
    // planFromStandardInput depends on that: the exporter has to notice that standard input and an
    // output are one file.
    if (!stdinFile.isEmpty())
        p.setStandardInputFile(stdinFile);
    // No shell is involved: each list entry reaches the program as one argument, unexpanded.
    p.start(VIRLO_EXPORT_PATH, args);
    // Closing the channel is what gives the child end of file once the input is written. Without
    // it a run that reads its plan from "-" would wait for more until the time limit. With the
    // default empty input the child sees an empty standard input.
    if (stdinFile.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    p.waitForFinished(60000);
    Run r;
    // After a crash exitCode() means nothing, so -1 takes its place; the tests expect 0, 1 or 2,
    // and a crash can't pass for one of them.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Reads in binary, so CRLF comes back unchanged. A file that can't be opened gives the same empty
// array as an empty file; a test that must tell them apart asks QFile::exists, as
// planFromStandardInput does.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces a file that is already there. QVERIFY and QCOMPARE return from this function only: a
// failure is recorded for the running test, but the caller goes on with its next line.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// QRect takes left, top, width and height in ints, so the frame's numbers are narrowed here; a
// fraction would be cut off, not rounded.
QRect qRectOf(const PictureFrame& frame) {
    return QRect(int(frame.left), int(frame.top), int(frame.width), int(frame.height));
}

// Qt's own warnings begin with the name of the class that gives them.
bool hasQtWarning(const QString& err) {
    // MultilineOption lets ^ match at the start of each line, so a warning after the program's own
    // message is found too. "QPainter::begin: " matches with one "::" part and "QStandardPaths: "
    // with none, while "virlo-export: " doesn't begin with Q.
    static const QRegularExpression warning(QStringLiteral("^Q[A-Za-z]+(::\\w+)*: "),
                                            QRegularExpression::MultilineOption);
    return err.contains(warning);
}

QByteArray fixture(const char* name) {
    return contents(QString::fromStdString(test::testDataPath(name)));
}

// A plan in a folder of its own, and the program that opened it from its command line.
struct Plan {
    // The file has to be on disk before GuiApp is made, since it is handed the path to open. That
    // is why gui is filled in the body and not in an initialiser list.
    explicit Plan(const QByteArray& text = fixture("exports.vlp")) {
        writeFile(path("plan.vlp"), text);
        gui = std::make_unique<test::GuiApp>(path("plan.vlp").toStdString());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    App& app() { return *gui->app; }
    // The names come from the loaded item list, one for each line in list order, and not from the
    // plan's text, so they are what the program itself holds.
    QStringList methodNames() {
        QStringList names;
        for (int i = 0; i < app().store.itemList.count(); ++i)
            names << QString::fromStdString(
                getTagValue(app().store.itemList.line(i), "methodName"));
        return names;
    }
    // Declared before gui on purpose of order: members are destroyed in reverse, so the program
    // goes first and its folder is still there until it has.
    QTemporaryDir dir;
    std::unique_ptr<test::GuiApp> gui;
};

} // namespace

// Every test makes a temporary folder of its own, so none depends on files or order of another. A
// slot ending in _data fills a table, and Qt Test runs the slot of the same name once for each
// row. QFETCH finds a column by its name, so a name or type changed in addColumn must change there
// as well.
class ExporterTest : public QObject {
    Q_OBJECT
private slots:
    // The texts are made without laying out the board, and they are the bytes of the program,
    // which draws it: also where links name a cell the plan lacks, which drawing removes.
    void textAndHtmlAreTheProgramsBytes_data() {
        QTest::addColumn<QByteArray>("planText");
        // A word the text must not hold. Empty means no check: a search for an empty array
        // succeeds in any text, so the test has to skip it.
        QTest::addColumn<QByteArray>("notInText");
        const QByteArray exports = fixture("exports.vlp");
        QTest::newRow("exports.vlp") << exports << QByteArray();
        QTest::newRow("demo.vlp") << fixture("demo.vlp") << QByteArray();
        QByteArray missing = exports;
        // Two links go in before the first one of the fixture, which therefore must have a
        // <userLink>. One leads to the missing cell "Borte" and one leads from it, so both ends of
        // a link are covered.
        missing.insert(missing.indexOf("<userLink>"),
                       "<userLink>\r\n\t<linkSource>Hovedmetode</linkSource><linkTarget>Borte"
                       "</linkTarget>\r\n</userLink>\r\n<userLink>\r\n\t<linkSource>Borte"
                       "</linkSource><linkTarget>Skriv</linkTarget>\r\n</userLink>\r\n");
        QTest::newRow("links to a missing cell") << missing << QByteArray("Borte");
    }
    void textAndHtmlAreTheProgramsBytes() {
        QFETCH(QByteArray, planText);
        QFETCH(QByteArray, notInText);
        Plan plan(planText);
        // A plan that failed to load would leave little to compare, so the cells are checked
        // before the files are.
        QVERIFY(plan.app().store.itemList.count() > 0);
        QVERIFY(writeExportFile(plan.app(), plan.path("own.txt").toStdString(),
                                textSummary(plan.app())));
        QVERIFY(writeExportFile(plan.app(), plan.path("own.html").toStdString(),
                                htmlDocument(plan.app())));

        // This looks at the program's own file; the comparison of out.txt with own.txt below
        // carries the result over to the exporter.
        if (!notInText.isEmpty())
            QVERIFY(!contents(plan.path("own.txt")).contains(notInText));

        // The two options use the two ways to give a value, after a space and after "=".
        Run r = runExporter({"--text", "out.txt", "--html=out.html", "plan.vlp"}, plan.dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(contents(plan.path("out.txt")), contents(plan.path("own.txt")));
        QCOMPARE(contents(plan.path("out.html")), contents(plan.path("own.html")));
        // With a picture the board is laid out: the texts stay the same.
        QCOMPARE(runExporter({"-o", "b.txt", "-o", "b.png", "plan.vlp"}, plan.dir.path()).exitCode,
                 0);
        QCOMPARE(contents(plan.path("b.txt")), contents(plan.path("own.txt")));

        // "-" is standard output, byte for byte the file.
        QCOMPARE(runExporter({"--text", "-", "plan.vlp"}, plan.dir.path()).out,
                 contents(plan.path("own.txt")));
        QCOMPARE(runExporter({"--html", "-", "plan.vlp"}, plan.dir.path()).out,
                 contents(plan.path("own.html")));
        // Standard output takes one after the other.
        QCOMPARE(runExporter({"--text", "-", "--html", "-", "plan.vlp"}, plan.dir.path()).out,
                 contents(plan.path("own.txt")) + contents(plan.path("own.html")));
    }

    // UTF-8: the program's texts in the same characters, each line ended by LF alone.
    void utf8TextsEndTheirLinesWithLf() {
        Plan plan;
        QVERIFY(writeExportFile(plan.app(), plan.path("own.txt").toStdString(),
                                textSummary(plan.app())));
        QVERIFY(writeExportFile(plan.app(), plan.path("own.html").toStdString(),
                                htmlDocument(plan.app())));
        // Turns an own file into what the exporter should write: the Windows-1252 bytes are
        // decoded, then each CRLF becomes LF. The letter Æ, one byte C6 in the file, becomes the
        // two bytes C3 86.
        const auto inUtf8 = [&](const char* name) {
            const std::string text = decodeCp1252(contents(plan.path(name)).toStdString());
            return QByteArray::fromStdString(text).replace("\r\n", "\n");
        };
        // One --encoding governs all the texts of the run: both files and standard output.
        Run r = runExporter(
            {"--encoding", "utf-8", "-o", "u.txt", "-o", "u.html", "--text", "-", "plan.vlp"},
            plan.dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(contents(plan.path("u.txt")), inUtf8("own.txt"));
        QCOMPARE(contents(plan.path("u.html")), inUtf8("own.html"));
        QCOMPARE(r.out, inUtf8("own.txt"));
        // Æ, Ø and Å spelt out as bytes, so the check doesn't rest on decodeCp1252, which made the
        // expected texts. Each escape ends by itself, since the letter after it (r, l, p) is no
        // hexadecimal digit.
        QVERIFY(r.out.contains("Metode: \xc3\x86rlig") && r.out.contains("\xc3\x98l") &&
                r.out.contains("\xc3\x85pen"));
        // inUtf8 replaces only CR and LF in pairs; a CR standing alone would survive in both texts
        // and compare equal, but is caught here.
        QVERIFY(!r.out.contains('\r'));
        // Named as the default, the program's own bytes.
        QCOMPARE(
            runExporter({"--encoding=Windows-1252", "--text", "-", "plan.vlp"}, plan.dir.path())
                .out,
            contents(plan.path("own.txt")));
    }

    // "-" as the plan reads it from standard input, whatever opened it there.
    void planFromStandardInput() {
        Plan plan;
        QVERIFY(writeExportFile(plan.app(), plan.path("own.txt").toStdString(),
                                textSummary(plan.app())));
        const QByteArray text = contents(plan.path("plan.vlp"));
        // The reference picture, made from the plan by its name, for the piped run below.
        QCOMPARE(runExporter({"-o", "file.png", "plan.vlp"}, plan.dir.path()).exitCode, 0);

        // The two dashes mean different things: after --text it is standard output, and as the
        // plan it is standard input.
        Run piped = runExporter({"--text", "-", "-o", "piped.png", "-"}, plan.dir.path(), text);
        QCOMPARE(piped.exitCode, 0);
        QCOMPARE(piped.out, contents(plan.path("own.txt")));
        QCOMPARE(QImage(plan.path("piped.png")), QImage(plan.path("file.png")));

        // After "--" the dash still means standard input. The run is refused only because it asks
        // for no output.
        Run fromFile = runExporter({"--", "-"}, plan.dir.path(), {}, plan.path("plan.vlp"));
        QCOMPARE(fromFile.exitCode, 2); // no output
        fromFile =
            runExporter({"-o", "-", "-f", "txt", "-"}, plan.dir.path(), {}, plan.path("plan.vlp"));
        QCOMPARE(fromFile.exitCode, 2); // -f after every -o
        fromFile =
            runExporter({"-f", "txt", "-o", "-", "-"}, plan.dir.path(), {}, plan.path("plan.vlp"));
        QCOMPARE(fromFile.exitCode, 0);
        QCOMPARE(fromFile.out, contents(plan.path("own.txt")));

        // The file standard input reads is the plan: no output may replace it.
        Run over = runExporter({"-f", "txt", "-o", "plan.vlp", "-"}, plan.dir.path(), {},
                               plan.path("plan.vlp"));
        // Code 2, as for other mistakes in the command line, and the message has to name standard
        // input, since no plan file was named.
        QCOMPARE(over.exitCode, 2);
        QVERIFY2(over.err.contains("standard inn"), qPrintable(over.err));
        QCOMPARE(contents(plan.path("plan.vlp")), text);

        // Nothing on standard input is no plan: nothing is written.
        Run empty = runExporter({"-o", "e.txt", "-"}, plan.dir.path(), {});
        // Code 1 and not 2: the command line is in order, but what it reads can't be used.
        QCOMPARE(empty.exitCode, 1);
        QVERIFY2(empty.err.contains("standard inn"), qPrintable(empty.err));
        QVERIFY(!QFile::exists(plan.path("e.txt")));
    }

    void bitmapIsTheProgramsAtEveryZoom_data() {
        // An empty string leaves --zoom out of the command line, to test the default.
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<int>("stepsIn"); // zoom key presses from the start-up zoom of 2
        QTest::newRow("default") << "" << 0;
        // One key press changes the zoom by a half: two out from 2 give 1.0, one in gives 2,5 and
        // two in give 3. A decimal comma is taken as well as a point.
        QTest::newRow("1.0") << "1.0" << -2;
        QTest::newRow("2,5") << "2,5" << 1;
        QTest::newRow("3") << "3" << 2;
    }
    void bitmapIsTheProgramsAtEveryZoom() {
        QFETCH(QString, zoom);
        QFETCH(int, stepsIn);
        Plan plan;
        // Only one of the two loops runs: 2 presses in for stepsIn 2, 2 presses out for -2 (i is
        // 0, then -1), and neither for 0.
        for (int i = 0; i < stepsIn; ++i)
            zoomIn(plan.app());
        for (int i = 0; i > stepsIn; --i)
            zoomOut(plan.app());
        std::string reason;
        // Must come after the zoom presses, because the canvas is saved as the program has it at
        // that moment.
        QVERIFY(plan.gui->toolkit.saveSurfaceBitmap(plan.app().canvas,
                                                    plan.path("own.bmp").toStdString(), &reason));

        QStringList args{"--bmp", "out.bmp", "--png", "out.png", "plan.vlp"};
        // The option lands after plan.vlp, so this also shows that options may follow the plan's
        // name.
        if (!zoom.isEmpty())
            args << "--zoom" << zoom;
        Run r = runExporter(args, plan.dir.path());
        QCOMPARE(r.exitCode, 0);
        // Compares whole files, so the BMP's header has to agree as well as its pixels.
        QCOMPARE(contents(plan.path("out.bmp")), contents(plan.path("own.bmp")));
        // The PNG holds the BMP's pixels of the cells and their margin: pixel (0, 0) of the
        // board is pixel (0, 0) of both.
        const QImage bmp = QImage(plan.path("out.bmp")).convertToFormat(QImage::Format_RGB32);
        // Both images get the same format first, as == on images looks at the format too; RGB32
        // leaves alpha out of it.
        const QImage png = QImage(plan.path("out.png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!bmp.isNull());
        // The frame is taken from the program after its zoom presses, so it fits the zoom the
        // exporter was given.
        const PictureFrame frame = pictureFrameOf(plan.app(), kExportPixelsPerMm, {});
        // Shows that something really was cut away. Were the frame the whole board, the comparison
        // below would hold without testing the crop.
        QVERIFY(png.width() < bmp.width() && png.height() < bmp.height());
        QCOMPARE(png, bmp.copy(qRectOf(frame)));
    }

    // The part of the board, its size and its background, as the program frames them.
    void picturesAsTheOptionsFrameThem_data() {
        QTest::addColumn<QStringList>("args");
        // PictureCrop travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("crop");
        QTest::addColumn<double>("scale");
        // In pixels; 0 means the size wasn't asked for and the scale decides.
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QColor>("emptyBoard"); // the colour where no cell is
        // Qt::transparent has alpha 0, so the row for "none" fails if any opaque colour is painted
        // behind the cells.
        const QColor board(0xEF, 0xEF, 0xEF), white(Qt::white), none(Qt::transparent);
        const int cells = int(PictureCrop::Cells), whole = int(PictureCrop::Board);
        QTest::newRow("default") << QStringList{} << cells << 1.0 << qint64(0) << qint64(0)
                                 << board;
        QTest::newRow("--crop board")
            << QStringList{"--crop", "board"} << whole << 1.0 << qint64(0) << qint64(0) << board;
        QTest::newRow("--crop cells --background white")
            << QStringList{"--crop=cells", "--background", "white"} << cells << 1.0 << qint64(0)
            << qint64(0) << white;
        QTest::newRow("--background none") << QStringList{"--background", "none"} << cells << 1.0
                                           << qint64(0) << qint64(0) << none;
        QTest::newRow("--scale 0,5")
            << QStringList{"--scale", "0,5"} << cells << 0.5 << qint64(0) << qint64(0) << board;
        QTest::newRow("--scale 1.25 --crop board")
            << QStringList{"--scale=1.25", "--crop", "board"} << whole << 1.25 << qint64(0)
            << qint64(0) << board;
        QTest::newRow("--width") << QStringList{"--width", "300"} << cells << 1.0 << qint64(300)
                                 << qint64(0) << board;
        QTest::newRow("--height") << QStringList{"--height", "100"} << cells << 1.0 << qint64(0)
                                  << qint64(100) << board;
        QTest::newRow("--width and --height")
            << QStringList{"--width", "300", "--height", "100"} << cells << 1.0 << qint64(300)
            << qint64(100) << board;
    }
    void picturesAsTheOptionsFrameThem() {
        QFETCH(QStringList, args);
        QFETCH(int, crop);
        QFETCH(double, scale);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(QColor, emptyBoard);
        Plan plan;
        // One run makes both pictures with the same options, which lets the test see that they
        // change the PNG and leave the BMP's size alone.
        Run r = runExporter(args + QStringList{"-o", "out.png", "-o", "out.bmp", "plan.vlp"},
                            plan.dir.path());
        QCOMPARE(r.exitCode, 0);
        // Only the frame's size is used here, so the background can stay at Board in every row;
        // the colour is checked by the corner pixel instead.
        const PictureFrame frame =
            pictureFrameOf(plan.app(), kExportPixelsPerMm,
                           {PictureCrop(crop), PictureBackground::Board, scale, width, height});
        const QImage png(plan.path("out.png"));
        QCOMPARE(png.size(), qRectOf(frame).size());
        // The board's top-left corner is empty board at any crop: the cells keep a margin.
        QCOMPARE(png.pixelColor(0, 0), emptyBoard);
        // The BMP stays the whole board, whatever the options for the other pictures.
        const PixelSize board = surfacePixelSize(plan.app().canvas, kExportPixelsPerMm);
        QCOMPARE(QImage(plan.path("out.bmp")).size(), QSize(int(board.width), int(board.height)));
    }

    // The names must be readable as text in both formats, not drawn as shapes. The SVG is read as
    // XML; the PDF needs the tool pdftotext, and without it only the file's first bytes are
    // checked.
    void vectorPicturesHoldTheNamesAsText() {
        Plan plan;
        Run r = runExporter({"--svg", "out.svg", "--pdf", "out.pdf", "plan.vlp"}, plan.dir.path());
        QCOMPARE(r.exitCode, 0);

        QString svgText;
        QXmlStreamReader svg(contents(plan.path("out.svg")));
        // atEnd() is also true after an error, so hasError() below is what tells a broken file
        // from a finished one. IncludeChildElements gathers text from elements nested in a <text>,
        // and the line break keeps two neighbouring texts from running together into a name.
        while (!svg.atEnd())
            if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == u"text")
                svgText += svg.readElementText(QXmlStreamReader::IncludeChildElements) + "\n";
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));

        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        QString pdfText;
        if (!pdftotext.isEmpty()) {
            QProcess p;
            // The dash makes pdftotext write to standard output and not to a file beside the PDF.
            p.start(pdftotext, {plan.path("out.pdf"), "-"});
            QVERIFY(p.waitForFinished(30000));
            pdfText = QString::fromUtf8(p.readAllStandardOutput());
        }
        QVERIFY(contents(plan.path("out.pdf")).startsWith("%PDF"));
        for (const QString& name : plan.methodNames()) {
            QVERIFY2(svgText.contains(name), qPrintable(name));
            if (!pdftotext.isEmpty())
                QVERIFY2(pdfText.contains(name), qPrintable(name));
        }
        // QSKIP leaves the test at once, so it stands last: the SVG checks have been made by then,
        // and the report still shows that part was left out.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; the PDF's text was not read");
    }

    // Standard output opened by the shell on a file: the plan ("… >> plan.vlp" would add the
    // summary to it) or a file another output replaces.
    void standardOutputIntoAFile_data() {
        // The name of the file in the plan's folder that standard output is opened on.
        QTest::addColumn<QString>("standardOutput");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("appended to the plan")
            << "plan.vlp" << QStringList{"--text", "-", "plan.vlp"} << 2;
        QTest::newRow("a file another output replaces")
            << "out.txt" << QStringList{"--text", "-", "--html", "out.txt", "plan.vlp"} << 2;
        // Both texts go to standard output in turn and neither replaces the file, so this is no
        // conflict, unlike the row above.
        QTest::newRow("two outputs one after the other")
            << "out.txt" << QStringList{"--text", "-", "--html", "-", "plan.vlp"} << 0;
    }
    void standardOutputIntoAFile() {
        QFETCH(QString, standardOutput);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        Plan plan;
        const QByteArray before = contents(plan.path("plan.vlp"));
        // Started here and not with runExporter, which collects standard output through a pipe.
        QProcess p;
        p.setWorkingDirectory(plan.dir.path());
        // Append acts like the shell's ">>": it creates out.txt when it's missing and adds to
        // plan.vlp when it's there.
        p.setStandardOutputFile(plan.path(standardOutput), QIODevice::Append);
        p.start(VIRLO_EXPORT_PATH, args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), exitCode);
        // Holds for each row. In the first, a single byte written before the refusal would show
        // here.
        QCOMPARE(contents(plan.path("plan.vlp")), before);
    }

    // -o takes the format from the file's ending, -f forces it on the -o after it, and -- ends
    // the options: the same bytes as the options that name their format.
    void outputsByTheirFileNames() {
        Plan plan;
        // The folder and the plan in it both begin with a dash, so the path would look like an
        // option if "--" didn't end the options.
        QDir(plan.dir.path()).mkdir("-sub");
        writeFile(plan.path("-sub/-plan.vlp"), contents(plan.path("plan.vlp")));
        QCOMPARE(runExporter({"--text", "a.txt", "--html", "a.html", "--png", "a.png", "--svg",
                              "a.svg", "plan.vlp"},
                             plan.dir.path())
                     .exitCode,
                 0);
        // Goes through the four spellings of the output option, with a space or "=" after the
        // short or long name. "b.HTM" shows that an ending may be in capitals and shortened, and
        // b.dat, whose ending names no format, depends on the -f before it.
        Run r = runExporter({"-o", "b.txt", "--output", "b.HTM", "-o=b.png", "--output=b.svg", "-f",
                             "txt", "-o", "b.dat", "--", "-sub/-plan.vlp"},
                            plan.dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(contents(plan.path("b.txt")), contents(plan.path("a.txt")));
        QCOMPARE(contents(plan.path("b.HTM")), contents(plan.path("a.html")));
        // PNG files are compared by their decoded pixels, the texts by their bytes.
        QCOMPARE(QImage(plan.path("b.png")), QImage(plan.path("a.png")));
        QCOMPARE(contents(plan.path("b.svg")).size(), contents(plan.path("a.svg")).size());
        QCOMPARE(contents(plan.path("b.dat")), contents(plan.path("a.txt")));
        QCOMPARE(runExporter({"-f", "html", "-o", "-", "plan.vlp"}, plan.dir.path()).out,
                 contents(plan.path("a.html")));
    }

    void helpAndVersion() {
        // The folder is empty: help and version must work without a plan or an output.
        QTemporaryDir dir;
        Run help = runExporter({"--help"}, dir.path());
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("--zoom"));
        for (const char* asked : {"--version", "-V"}) {
            Run version = runExporter({asked}, dir.path());
            QCOMPARE(version.exitCode, 0);
            // Must follow the program's version number when that changes.
            QVERIFY(version.out.contains("0.1"));
        }
    }

    void failuresSayWhy_data() {
        QTest::addColumn<QStringList>("args");
        // The table expects 2 when the command line itself is refused, and 1 when it is accepted
        // but a file can't be read or written or a picture can't be made.
        QTest::addColumn<int>("exitCode");
        // A piece of the message, in the program's Norwegian; where it quotes a file or value, it
        // shows that the message names the right one.
        QTest::addColumn<QString>("said");
        QTest::newRow("missing project")
            << QStringList{"--text", "o.txt", "none.vlp"} << 1 << "finnes ikke";
        QTest::newRow("unreadable project")
            << QStringList{"--text", "o.txt", "folder.vlp"} << 1 << "kan ikke åpnes";
        // Reading /dev/zero to its end would never finish, so it has to be refused before that.
        QTest::newRow("endless device as project")
            << QStringList{"--text", "o.txt", "/dev/zero"} << 1 << "'/dev/zero' kan ikke åpnes";
        // Nobody writes to this pipe, and an ordinary open for reading would wait for a writer.
        QTest::newRow("idle pipe as project")
            << QStringList{"--text", "o.txt", "pipe.vlp"} << 1 << "'pipe.vlp' kan ikke åpnes";
        QTest::newRow("noise as project")
            << QStringList{"--text", "o.txt", "noise.vlp"} << 1 << "parsing";
        QTest::newRow("empty project")
            << QStringList{"--png", "o.png", "empty.vlp"} << 1 << "parsing";
        QTest::newRow("unwritable text")
            << QStringList{"--text", "nofolder/o.txt", "plan.vlp"} << 1 << "nofolder/o.txt";
        QTest::newRow("unwritable picture")
            << QStringList{"--png", "folder.vlp", "plan.vlp"} << 1 << "folder.vlp";
        // /dev/full can be opened, but each write fails as on a full disk, so the error appears
        // only when writing.
        QTest::newRow("text to a full device")
            << QStringList{"--text", "/dev/full", "plan.vlp"} << 1 << "'/dev/full'";
        QTest::newRow("picture to a full device")
            << QStringList{"--pdf", "/dev/full", "plan.vlp"} << 1 << "'/dev/full'";
        QTest::newRow("picture too big to draw")
            << QStringList{"--png", "o.png", "big.vlp"} << 1 << "minne";
        QTest::newRow("unknown option")
            << QStringList{"--jpeg", "o.jpg", "plan.vlp"} << 2 << "Ukjent";
        // A well-formed number, but the zoom moves in halves and 1.25 lies between 1.0 and 1.5.
        QTest::newRow("zoom between steps")
            << QStringList{"--zoom", "1.25", "--text", "o.txt", "plan.vlp"} << 2 << "zoom";
        // Most of these are malformed, and some, such as "+2" and "2e0", are numbers a lenient
        // conversion would read as 2. "3.5" is well formed and a whole number of halves, yet
        // refused.
        for (const char* zoom : {"1.5.3", "2..0", "2.0.0.0", "2.", "+2", "2e0", "3.5"})
            QTest::addRow("zoom %s", zoom)
                << QStringList{"--zoom", zoom, "--text", "o.txt", "plan.vlp"} << 2 << zoom;
        QTest::newRow("zoom without value")
            << QStringList{"plan.vlp", "--text", "o.txt", "--zoom"} << 2 << "--zoom";
        QTest::newRow("no output") << QStringList{"plan.vlp"} << 2 << "utdata";
        QTest::newRow("no project") << QStringList{"--text", "o.txt"} << 2 << "prosjektfil";
        // Here --text takes plan.vlp as its output and no plan is left. The message has to explain
        // that, and not just say that a project file is missing, as in the row above.
        QTest::newRow("output forgotten") << QStringList{"--text", "plan.vlp"} << 2
                                          << "'plan.vlp' ble tatt som filnavnet til --text";
        // With two outputs the message must pick the option that took the plan's name, --text, and
        // not --png.
        QTest::newRow("output forgotten before the zoom")
            << QStringList{"--png", "o.png", "--text", "plan.vlp", "--zoom", "2"} << 2
            << "'plan.vlp' ble tatt som filnavnet til --text";
        QTest::newRow("two projects")
            << QStringList{"--text", "o.txt", "plan.vlp", "plan.vlp"} << 2 << "én";
        QTest::newRow("a project and standard input")
            << QStringList{"--text", "o.txt", "-", "plan.vlp"} << 2 << "én";
        // The mistakes a user makes with the options of the pictures and the texts.
        QTest::newRow("--scale 0")
            << QStringList{"--scale", "0", "-o", "o.png", "plan.vlp"} << 2 << "Ugyldig skala '0'";
        QTest::newRow("--scale 9")
            << QStringList{"--scale=9", "-o", "o.png", "plan.vlp"} << 2 << "0,05 til 8";
        // Refused for its form: 1e0 is 1, which lies within the range.
        QTest::newRow("--scale 1e0")
            << QStringList{"--scale", "1e0", "-o", "o.png", "plan.vlp"} << 2 << "'1e0'";
        QTest::newRow("--scale without a value")
            << QStringList{"-o", "o.png", "plan.vlp", "--scale"} << 2 << "--scale mangler";
        QTest::newRow("--width 0")
            << QStringList{"--width", "0", "-o", "o.png", "plan.vlp"} << 2 << "Ugyldig bredde '0'";
        QTest::newRow("--height -5") << QStringList{"--height", "-5", "-o", "o.png", "plan.vlp"}
                                     << 2 << "Ugyldig høyde '-5'";
        // 2147483648 is one more than 2147483647, the largest width PNG allows.
        QTest::newRow("--width beyond PNG")
            << QStringList{"--width", "2147483648", "-o", "o.png", "plan.vlp"} << 2 << "2147483647";
        QTest::newRow("--scale with --width")
            << QStringList{"--scale", "2", "--width", "100", "-o", "o.png", "plan.vlp"} << 2
            << "--scale kan ikke brukes sammen med --width";
        QTest::newRow("--background pink")
            << QStringList{"--background", "pink", "-o", "o.png", "plan.vlp"} << 2
            << "'pink': bruk board, white eller none";
        QTest::newRow("--crop all") << QStringList{"--crop", "all", "-o", "o.png", "plan.vlp"} << 2
                                    << "'all': bruk cells eller board";
        QTest::newRow("--encoding latin1")
            << QStringList{"--encoding", "latin1", "-o", "o.txt", "plan.vlp"} << 2
            << "'latin1': bruk windows-1252 eller utf-8";
        // The height is the largest number the option takes, so the command line passes; the
        // refusal comes from the picture's size, hence 1 and not 2.
        QTest::newRow("picture beyond PNG")
            << QStringList{"--height", "2147483647", "-o", "o.png", "plan.vlp"} << 1
            << "for stort for PNG-formatet (";
        QTest::newRow("picture to standard output")
            << QStringList{"--bmp", "-", "plan.vlp"} << 2 << "standard ut";
        // The mistakes a user makes with -o and -f.
        QTest::newRow("-o without a file") << QStringList{"plan.vlp", "-o"} << 2 << "-o mangler";
        QTest::newRow("-o with an ending no format has")
            << QStringList{"-o", "x.jpg", "plan.vlp"} << 2 << "'x.jpg' kan ikke ses";
        QTest::newRow("-o without an ending")
            << QStringList{"-o", "utdata", "plan.vlp"} << 2 << "'utdata' kan ikke ses";
        QTest::newRow("-o to standard output without -f")
            << QStringList{"-o", "-", "plan.vlp"} << 2 << "-f";
        // Naming the format doesn't help: only the texts may go to standard output.
        QTest::newRow("a picture to standard output with -f")
            << QStringList{"-f", "png", "-o", "-", "plan.vlp"} << 2 << "standard ut";
        QTest::newRow("-f jpg") << QStringList{"-f", "jpg", "-o", "x.jpg", "plan.vlp"} << 2
                                << "Ukjent format 'jpg'";
        QTest::newRow("-f without a format")
            << QStringList{"plan.vlp", "--format"} << 2 << "--format mangler";
        QTest::newRow("-f after every -o")
            << QStringList{"-o", "x.txt", "-f", "html", "plan.vlp"} << 2 << "-f html gjelder";
        QTest::newRow("the plan twice with -o")
            << QStringList{"-o", "x.txt", "plan.vlp", "plan.vlp"} << 2 << "én";
        QTest::newRow("-o over the plan")
            << QStringList{"-f", "txt", "-o", "plan.vlp", "plan.vlp"} << 2 << "'plan.vlp'";
        // After "--" the word is the name of the plan. No such file exists, which makes it a
        // failed read with code 1 and not an unknown option.
        QTest::newRow("an option after --")
            << QStringList{"-o", "x.txt", "--", "--text"} << 1 << "'--text'";
        // The plan itself as an output, under any of its names.
        QTest::newRow("text over the plan")
            << QStringList{"--text", "plan.vlp", "plan.vlp"} << 2 << "'plan.vlp'";
        QTest::newRow("html over the plan spelt otherwise")
            << QStringList{"--html", "./plan.vlp", "plan.vlp"} << 2 << "'./plan.vlp'";
        QTest::newRow("bmp through a link")
            << QStringList{"--bmp", "link.vlp", "plan.vlp"} << 2 << "'link.vlp'";
        QTest::newRow("png through a folder and back")
            << QStringList{"--png", "sub/../plan.vlp", "plan.vlp"} << 2 << "'sub/../plan.vlp'";
        // A hard link is a full name of its own that leads to no other path, so resolving paths
        // can't reveal it; only the identity of the file can.
        QTest::newRow("svg over a hard link")
            << QStringList{"--svg", "hard.vlp", "plan.vlp"} << 2 << "'hard.vlp'";
        // The links the other way round: the plan is read through link.vlp and the output names
        // the file behind it.
        QTest::newRow("pdf over the plan read through a link")
            << QStringList{"--pdf=plan.vlp", "link.vlp"} << 2 << "'plan.vlp'";
        // One file for two outputs keeps only the last.
        QTest::newRow("two pictures in one file")
            << QStringList{"--png", "a.png", "--svg", "a.png", "plan.vlp"} << 2 << "'a.png'";
        // o.txt doesn't exist yet, so there is no file whose identity could be compared; the two
        // paths have to be recognised as one.
        QTest::newRow("two spellings of one new file")
            << QStringList{"--text", "o.txt", "--html", "sub/../o.txt", "plan.vlp"} << 2
            << "'sub/../o.txt'";
        QTest::newRow("two outputs over an existing file")
            << QStringList{"--text", "noise.vlp", "--html", "noise.vlp", "plan.vlp"} << 2
            << "'noise.vlp'";
    }
    void failuresSayWhy() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QByteArray plan = contents(QString::fromStdString(test::testDataPath("exports.vlp")));
        writeFile(dir.filePath("plan.vlp"), plan);
        // The link's target is relative and is resolved from the folder the link lies in, so it
        // leads to the plan beside it.
        QVERIFY(QFile::link("plan.vlp", dir.filePath("link.vlp")));
        QVERIFY(::link(qPrintable(dir.filePath("plan.vlp")),
                       qPrintable(dir.filePath("hard.vlp"))) == 0);
        QDir(dir.path()).mkdir("folder.vlp");
        QDir(dir.path()).mkdir("sub");
        // Nothing in the test opens the pipe for writing, which keeps it idle.
        QVERIFY(::mkfifo(qPrintable(dir.filePath("pipe.vlp")), 0600) == 0);
        QByteArray noise;
        // The same bytes in each run: 0, 37, 74, 111 and so on. As 37 is odd, 256 steps pass
        // through every byte value once, and 4096 bytes hold that round 16 times.
        for (int i = 0; i < 4096; ++i)
            noise += static_cast<char>((i * 37) % 256);
        writeFile(dir.filePath("noise.vlp"), noise);
        writeFile(dir.filePath("empty.vlp"), {});
        // A cell so far out that the board makes a picture too big for memory.
        writeFile(dir.filePath("big.vlp"),
                  QByteArray(plan).replace("<positionX> 220<", "<positionX> 3000000<"));
        // Taken after all the files are made, so a later difference is the exporter's doing.
        // QDir::System is needed for the pipe to be listed, since it is neither an ordinary file
        // nor a folder.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System);

        Run r = runExporter(args, dir.path());
        QCOMPARE(r.exitCode, exitCode);
        // The message must come first on standard error, with the program's name before it, so
        // nothing else may be printed ahead of it.
        QVERIFY2(r.err.startsWith("virlo-export: ") && r.err.contains(said), qPrintable(r.err));
        QVERIFY2(!hasQtWarning(r.err), qPrintable(r.err));
        // Since link.vlp and hard.vlp lead to the same bytes, this also covers the rows that write
        // through them.
        QCOMPARE(contents(dir.filePath("plan.vlp")), plan);
        QCOMPARE(contents(dir.filePath("noise.vlp")), noise);
        // A refused or failed run leaves no new name in the listing, such as a half-written o.txt,
        // and removes none.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System), before);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code moc makes for it has to be
// included here, after the class.
VIRLO_TEST(ExporterTest)
#include "exporter_test.moc"
