// virlo-export run as a program: its files against the program's own exports of the same plan,
// its pictures against each other, and its refusals.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "board/view.h"
#include "core/codec.h"
#include "export/exportfile.h"
#include "export/htmlexport.h"
#include "export/textsummary.h"
#include "support/guiapp.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

Run runExporter(const QStringList& args, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(VIRLO_EXPORT_PATH, args);
    p.waitForFinished(60000);
    Run r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture in a folder of its own, and the program that opened it from its command line.
struct Plan {
    Plan() {
        QFile::copy(QString::fromStdString(test::testDataPath("exports.vlp")), path("plan.vlp"));
        gui = std::make_unique<test::GuiApp>(path("plan.vlp").toStdString());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    App& app() { return *gui->app; }
    QStringList methodNames() {
        QStringList names;
        for (int i = 0; i < app().store.itemList.count(); ++i)
            names << QString::fromStdString(
                getTagValue(app().store.itemList.line(i), "methodName"));
        return names;
    }
    QTemporaryDir dir;
    std::unique_ptr<test::GuiApp> gui;
};

} // namespace

class ExporterTest : public QObject {
    Q_OBJECT
private slots:
    void textAndHtmlAreTheProgramsBytes() {
        Plan plan;
        QVERIFY(plan.app().store.itemList.count() > 0);
        QVERIFY(writeExportFile(plan.app(), plan.path("own.txt").toStdString(),
                                textSummary(plan.app())));
        QVERIFY(writeExportFile(plan.app(), plan.path("own.html").toStdString(),
                                htmlDocument(plan.app())));

        Run r = runExporter({"--text", "out.txt", "--html=out.html", "plan.vlp"}, plan.dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(contents(plan.path("out.txt")), contents(plan.path("own.txt")));
        QCOMPARE(contents(plan.path("out.html")), contents(plan.path("own.html")));

        // "-" is standard output, byte for byte the file.
        QCOMPARE(runExporter({"--text", "-", "plan.vlp"}, plan.dir.path()).out,
                 contents(plan.path("own.txt")));
        QCOMPARE(runExporter({"--html", "-", "plan.vlp"}, plan.dir.path()).out,
                 contents(plan.path("own.html")));
    }

    void bitmapIsTheProgramsAtEveryZoom_data() {
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<int>("stepsIn"); // zoom key presses from the start-up zoom of 2
        QTest::newRow("default") << "" << 0;
        QTest::newRow("1.0") << "1.0" << -2;
        QTest::newRow("2,5") << "2,5" << 1;
        QTest::newRow("3") << "3" << 2;
    }
    void bitmapIsTheProgramsAtEveryZoom() {
        QFETCH(QString, zoom);
        QFETCH(int, stepsIn);
        Plan plan;
        for (int i = 0; i < stepsIn; ++i)
            zoomIn(plan.app());
        for (int i = 0; i > stepsIn; --i)
            zoomOut(plan.app());
        std::string reason;
        QVERIFY(plan.gui->toolkit.saveSurfaceBitmap(plan.app().canvas,
                                                    plan.path("own.bmp").toStdString(), &reason));

        QStringList args{"--bmp", "out.bmp", "--png", "out.png", "plan.vlp"};
        if (!zoom.isEmpty())
            args << "--zoom" << zoom;
        Run r = runExporter(args, plan.dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(contents(plan.path("out.bmp")), contents(plan.path("own.bmp")));
        // The PNG holds the BMP's pixels.
        const QImage bmp = QImage(plan.path("out.bmp")).convertToFormat(QImage::Format_RGB32);
        const QImage png = QImage(plan.path("out.png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!bmp.isNull());
        QCOMPARE(png, bmp);
    }

    void vectorPicturesHoldTheNamesAsText() {
        Plan plan;
        Run r = runExporter({"--svg", "out.svg", "--pdf", "out.pdf", "plan.vlp"}, plan.dir.path());
        QCOMPARE(r.exitCode, 0);

        QString svgText;
        QXmlStreamReader svg(contents(plan.path("out.svg")));
        while (!svg.atEnd())
            if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == u"text")
                svgText += svg.readElementText(QXmlStreamReader::IncludeChildElements) + "\n";
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));

        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        QString pdfText;
        if (!pdftotext.isEmpty()) {
            QProcess p;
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
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; the PDF's text was not read");
    }

    void helpAndVersion() {
        QTemporaryDir dir;
        Run help = runExporter({"--help"}, dir.path());
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("--zoom"));
        Run version = runExporter({"--version"}, dir.path());
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.contains("0.1"));
    }

    void failuresSayWhy_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing project")
            << QStringList{"--text", "o.txt", "none.vlp"} << "finnes ikke";
        QTest::newRow("unreadable project")
            << QStringList{"--text", "o.txt", "folder.vlp"} << "kan ikke åpnes";
        QTest::newRow("unwritable text")
            << QStringList{"--text", "nofolder/o.txt", "plan.vlp"} << "nofolder/o.txt";
        QTest::newRow("unwritable picture")
            << QStringList{"--png", "folder.vlp", "plan.vlp"} << "folder.vlp";
        QTest::newRow("unknown option") << QStringList{"--jpeg", "o.jpg", "plan.vlp"} << "Ukjent";
        QTest::newRow("bad zoom") << QStringList{"--zoom", "1.25", "--text", "o.txt", "plan.vlp"}
                                  << "zoom";
        QTest::newRow("zoom without value")
            << QStringList{"plan.vlp", "--text", "o.txt", "--zoom"} << "--zoom";
        QTest::newRow("no output") << QStringList{"plan.vlp"} << "utdata";
        QTest::newRow("no project") << QStringList{"--text", "o.txt"} << "prosjektfil";
        QTest::newRow("two projects")
            << QStringList{"--text", "o.txt", "plan.vlp", "plan.vlp"} << "én";
        QTest::newRow("picture to standard output")
            << QStringList{"--bmp", "-", "plan.vlp"} << "standard ut";
    }
    void failuresSayWhy() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QFile::copy(QString::fromStdString(test::testDataPath("exports.vlp")),
                    dir.filePath("plan.vlp"));
        QDir(dir.path()).mkdir("folder.vlp");
        Run r = runExporter(args, dir.path());
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.err.contains("virlo-export: ") && r.err.contains(said), qPrintable(r.err));
        QVERIFY(!QFile::exists(dir.filePath("o.txt")));
    }
};

VIRLO_TEST(ExporterTest)
#include "exporter_test.moc"
