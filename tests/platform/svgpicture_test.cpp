#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "app/app.h"
#include "board/redraw/redraw.h"
#include "board/view.h"
#include "core/numbers.h"
#include "core/records.h"
#include "export/pictureframe.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacepainter.h"
#include "platform/qt/svgpicture.h"
#include "startup/startup.h"
#include "support/scriptedtoolkit.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr double kPixelsPerMm = 96 / 25.4;

// The program with real Qt text metrics, started in a folder of its own.
struct QtBoard {
    QtBoard() {
        StartupEnvironment env;
        env.programPath = dir.path().toStdString() + "/virlo";
        startUp(app, env);
    }
    void addCell(int x, int y, const std::string& name, const std::string& description,
                 std::int32_t color = 0xFFFFFF, int fill = 0) {
        app.store.addMethod(makeItemRecord({numberText(x), numberText(y), name, description,
                                            numberText(color), numberText(fill)}),
                            "");
    }
    void addLink(int from, int to) { app.store.addLink(makeLinkRecord(nameOf(from), nameOf(to))); }
    static std::string nameOf(int n) { return "Metode " + std::to_string(n); }
    // Cells in many colours and every fill, each using the one before and some the one eight
    // before, and one selected: dashed links and their dots running every way, cells drawn
    // over the links, bold names over hatches.
    void drawEveryLook() {
        const std::int32_t colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000,
                                        0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080, 0x004080};
        int n = 0;
        for (std::int32_t colour : colours)
            for (int fill = 0; fill < 8; fill += (n % 3 == 0 ? 1 : 2)) {
                const int x = 8 + (n % 7) * 37 + (n / 7) % 3;
                const int y = 6 + (n / 7) * 23 + n % 2;
                addCell(x, y, nameOf(n), "gjør " + std::to_string(n * 7), colour, fill);
                if (n > 0)
                    addLink(n - 1, n);
                if (n > 8 && n % 4 == 0)
                    addLink(n - 8, n);
                ++n;
            }
        app.state.selectedCell = 3;
        redrawAll(app);
    }
    // The request for the whole board at the exporter's resolution.
    PictureRequest wholeBoard() const {
        PictureRequest request;
        request.format = PictureFormat::Svg;
        request.frame.pixelsPerMm = kPixelsPerMm;
        request.frame.width = std::lround(app.canvas.width() * kPixelsPerMm);
        request.frame.height = std::lround(app.canvas.height() * kPixelsPerMm);
        request.titleOf = cellTitles(app);
        return request;
    }
    QString path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    test::ScriptedToolkit toolkit;
    QtTextMetrics metrics;
    App app{toolkit, metrics};
};

QString written(const Surface& s, const PictureRequest& request, const QString& path) {
    std::string reason;
    if (!writeSvgPicture(s, request, path.toStdString(), &reason))
        return QString::fromStdString(reason);
    return {};
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QColor gapsOf(const Surface& s, PictureBackground background) {
    switch (background) {
    case PictureBackground::Board:
        return toQColor(s.backgroundColor());
    case PictureBackground::White:
        return Qt::white;
    case PictureBackground::None:
        break;
    }
    return Qt::transparent;
}

// The frame as the painter paints it, on its background.
QImage painted(const Surface& s, const PictureFrame& frame) {
    QImage image(static_cast<int>(frame.width), static_cast<int>(frame.height),
                 QImage::Format_ARGB32);
    const QColor gaps = gapsOf(s, frame.background);
    image.fill(gaps);
    QPainter painter(&image);
    painter.translate(static_cast<double>(-frame.left), static_cast<double>(-frame.top));
    paintSurface(painter, s, frame.pixelsPerMm,
                 QRectF(static_cast<double>(frame.left), static_cast<double>(frame.top),
                        static_cast<double>(frame.width), static_cast<double>(frame.height)),
                 gaps);
    return image;
}

QImage renderedByRsvg(const QString& svg) {
    const QString png = svg + ".png";
    QProcess rsvg;
    rsvg.start("rsvg-convert", {"-o", png, svg});
    if (!rsvg.waitForFinished(60000) || rsvg.exitCode() != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

// The share of the pixels either picture draws on (that are not the corner's background)
// whose colour differs by more than antialiasing moves it. Compared premultiplied, as they
// show: the colour of a nearly transparent pixel counts for as little as it shows.
double differingShare(const QImage& painted, const QImage& rendered) {
    const QImage a = painted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb background = a.pixel(0, 0);
    int drawn = 0, differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == background && q == background)
                continue;
            ++drawn;
            const int d =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            differing += d > 96 ? 1 : 0;
        }
    return drawn == 0 ? 0 : static_cast<double>(differing) / drawn;
}

// The board's picture without its texts, whose antialiasing Qt and rsvg do each their own way.
void dropTexts(Surface& s) {
    std::vector<DrawOp> kept;
    for (const DrawOp& op : s.displayList())
        if (op.kind != DrawKind::Text && !op.covered)
            kept.push_back(op);
    s.picture().clear();
    for (DrawOp& op : kept)
        s.picture().append(std::move(op));
}

class CancelAt : public PictureProgress {
public:
    explicit CancelAt(std::int64_t at) : at_(at) {}
    bool advance(std::int64_t done, std::int64_t total) override {
        calls.emplace_back(done, total);
        return done < at_;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;

private:
    std::int64_t at_;
};

} // namespace

class SvgPictureTest : public QObject {
    Q_OBJECT
private slots:
    // What rsvg-convert makes of the picture has the painter's pixels: up to antialiasing for
    // the texts, and for the shapes exactly but for a few where a dash or a step of a slanting
    // line falls on a pixel's edge, and round the links' dots, which the painter dashes in
    // pieces of a pixel. (On no background the painter clears the gaps of a hatched box to
    // nothing, hiding the links beneath, which a drawing cannot do: there the links show.)
    void rendersLikeThePainter_data() {
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<PictureBackground>("background");
        // The shares of differing pixels allowed, with the texts and without.
        QTest::addColumn<double>("allDiffering");
        QTest::addColumn<double>("shapesDiffering");
        QTest::newRow("whole board") << 0 << 0 << 0 << PictureBackground::Board << 0.012 << 0.0055;
        QTest::newRow("off the tiles' grid, white")
            << 0 << 21 << 13 << PictureBackground::White << 0.014 << 0.0055;
        QTest::newRow("zoomed in, thick outlines")
            << 1 << 5 << 3 << PictureBackground::Board << 0.015 << 0.009;
        QTest::newRow("zoomed out") << -2 << 0 << 0 << PictureBackground::Board << 0.018 << 0.0075;
        QTest::newRow("transparent") << 0 << 3 << 0 << PictureBackground::None << 0.023 << 0.016;
    }
    void rendersLikeThePainter() {
        QFETCH(int, zoomSteps);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(PictureBackground, background);
        QFETCH(double, allDiffering);
        QFETCH(double, shapesDiffering);
        QtBoard b;
        for (int k = 0; k < zoomSteps; ++k)
            zoomIn(b.app);
        for (int k = 0; k > zoomSteps; --k)
            zoomOut(b.app);
        b.drawEveryLook();
        PictureRequest request = b.wholeBoard();
        request.frame.left = left;
        request.frame.top = top;
        // Short of the board's right and bottom edges, so that cells are cut there too.
        request.frame.width -= left + 150;
        request.frame.height -= top + 100;
        request.frame.background = background;

        const QString svg = b.path("board.svg");
        QCOMPARE(written(b.app.canvas, request, svg), QString());
        const QImage rendered = renderedByRsvg(svg);
        QCOMPARE(rendered.size(), QSize(static_cast<int>(request.frame.width),
                                        static_cast<int>(request.frame.height)));
        QCOMPARE(qAlpha(rendered.pixel(0, 0)), background == PictureBackground::None ? 0 : 255);
        QCOMPARE_LT(differingShare(painted(b.app.canvas, request.frame), rendered), allDiffering);

        dropTexts(b.app.canvas);
        QCOMPARE(written(b.app.canvas, request, svg), QString());
        QCOMPARE_LT(differingShare(painted(b.app.canvas, request.frame), renderedByRsvg(svg)),
                    shapesDiffering);
    }

    // Each cell is one group that opens with its name and summary as its title, each hatch is
    // defined once for each colour it is drawn in, and what lies outside the frame is not
    // written at all.
    void groupsCellsWithTheirTitlesAndDefinesEachPatternOnce() {
        QtBoard b;
        b.addCell(10, 10, "Les", "leser filen");
        b.addCell(60, 10, "Skriv", "", 0x0000FF, 4);
        b.addCell(10, 40, "Sjekk", "ser etter", 0x0000FF, 4);
        b.addCell(60, 40, "Rens", "", 0x00FF00, 4);
        b.addCell(400, 300, "Langt unna", "");
        b.addLink(0, 1);
        b.addLink(2, 3);
        redrawAll(b.app);
        // Drawn again, the board moves its drawings from the last redraw, layers and all.
        redrawAll(b.app);
        PictureRequest request = b.wholeBoard();
        request.frame.width = std::lround(150 * kPixelsPerMm);
        request.frame.height = std::lround(100 * kPixelsPerMm);
        const QString svg = b.path("cells.svg");
        QCOMPARE(written(b.app.canvas, request, svg), QString());

        QXmlStreamReader xml(contents(svg));
        QStringList titles;
        QSet<QString> patternIds, patternLooks, usedFills;
        QString pendingGroup;
        bool inPattern = false;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = xml.name();
            const QString fill = xml.attributes().value("fill").toString();
            if (fill.startsWith("url("))
                usedFills.insert(fill.mid(5, fill.size() - 6));
            if (!pendingGroup.isEmpty()) {
                QCOMPARE(name, u"title");
                titles << xml.readElementText();
                pendingGroup.clear();
                continue;
            }
            if (name == u"g")
                pendingGroup = "g";
            if (name == u"pattern") {
                patternIds.insert(xml.attributes().value("id").toString());
                inPattern = true;
            } else if (inPattern && name == u"path") {
                const QString look = xml.attributes().value("d").toString() + " " + fill;
                QVERIFY2(!patternLooks.contains(look), qPrintable(look));
                patternLooks.insert(look);
                inPattern = false;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // One group for each cell, though the hatched ones are drawn twice, before the links
        // and over them; the frame leaves out the cell far away.
        titles.sort();
        QCOMPARE(titles, (QStringList{"Les\nleser filen", "Rens", "Sjekk\nser etter", "Skriv"}));
        QCOMPARE(patternLooks.size(), 2); // the one hatch in blue and in green
        QCOMPARE(usedFills, patternIds);

        // At most two decimals, no trailing zeros: the file's size is mostly numbers.
        static const QRegularExpression longNumber(R"(\d\.\d{3}|\.\d?0[^\d])");
        const QByteArray text = contents(svg);
        QVERIFY(!longNumber.match(QString::fromUtf8(text.mid(text.indexOf("<svg")))).hasMatch());
    }

    // Whatever a plan holds, the document stays well-formed: markup characters in texts and
    // the font's name are escaped, and characters XML cannot hold are left out.
    void hostileTextKeepsTheDocumentWellFormed() {
        QtBoard b;
        b.app.canvas.setFontName("Ari'al</style>\\&\"\nx");
        const std::string name = "A & B <c> \"d\" ]]>\x01\x1f\xff\xc0\xafslutt";
        b.addCell(10, 10, name, "<!-- &amp; \xed\xa0\x80\xef\xbf\xbe æøå");
        redrawAll(b.app);
        const QString svg = b.path("hostile.svg");
        QCOMPARE(written(b.app.canvas, b.wholeBoard(), svg), QString());

        QXmlStreamReader xml(contents(svg));
        QStringList texts;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                (xml.name() == u"text" || xml.name() == u"title"))
                texts << xml.readElementText();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(texts.first(), QString("A & B <c> \"d\" ]]>slutt\n<!-- &amp;  æøå"));
        QVERIFY(texts.contains("A & B <c> \"d\" ]]>slutt"));
        QVERIFY(!renderedByRsvg(svg).isNull());
    }

    // Progress is told about every hundredth of the way; a cancel stops the writing, and the
    // file that was there stays with no temporary file beside it.
    void cancelKeepsTheOldFile() {
        QtBoard b;
        b.drawEveryLook();
        QVERIFY(QDir(b.dir.path()).mkdir("out"));
        const QString svg = b.path("out/kept.svg");
        {
            QFile old(svg);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("gammelt");
        }
        PictureRequest request = b.wholeBoard();
        const auto total = static_cast<std::int64_t>(b.app.canvas.picture().opCount());
        CancelAt cancel(total / 2);
        request.progress = &cancel;
        QCOMPARE(written(b.app.canvas, request, svg), QString("Bildet ble avbrutt."));
        QCOMPARE(contents(svg), QByteArray("gammelt"));
        QCOMPARE(QDir(b.path("out")).entryList(QDir::Files), QStringList{"kept.svg"});

        CancelAt never(total + 1);
        request.progress = &never;
        QCOMPARE(written(b.app.canvas, request, svg), QString());
        QVERIFY(contents(svg).startsWith("<?xml"));
        QVERIFY(never.calls.size() >= 100 && never.calls.size() <= 201);
        QCOMPARE(never.calls.back(), std::make_pair(total, total));
        QVERIFY(std::is_sorted(never.calls.begin(), never.calls.end()));
    }

    void refusesWhatCannotBeWritten() {
        QtBoard b;
        b.drawEveryLook();
        PictureRequest request = b.wholeBoard();
        request.frame.width = 0;
        QCOMPARE(written(b.app.canvas, request, b.path("empty.svg")),
                 QString("Bildet har ingen størrelse."));
        QVERIFY(!QFile::exists(b.path("empty.svg")));
        QVERIFY(!written(b.app.canvas, b.wholeBoard(), b.path("no/such/folder.svg")).isEmpty());
    }
};

VIRLO_TEST(SvgPictureTest)
#include "svgpicture_test.moc"
