#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>

#include "board/editfixture.h"
#include "board/redraw/redraw.h"
#include "board/view.h"
#include "export/qt/methodinfoform.h"
#include "export/textsummary.h"
#include "platform/qt/surfacepainter.h"
#include "support/guiapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The process's working directory moved into a folder of the test's own while it runs.
struct WorkingDirectory {
    WorkingDirectory() : previous(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
    ~WorkingDirectory() { QDir::setCurrent(previous); }
    std::string page() const { return dir.path().toStdString() + "/VirloTemp.html"; }
    QTemporaryDir dir;
    QString previous;
};

// A plan of two methods with Norwegian letters, drawn, with the first one selected.
struct Plan {
    Plan() {
        QApplication::setActiveWindow(gui.window.get());
        test::addCell(app(), "Mørkegrå", 20, 20, 12632256, 0, "Fremgangsmåte: les, skriv, lær");
        test::addCell(app(), "Blåbær", 80, 20);
        app().store.addLink(makeLinkRecord("Mørkegrå", "Blåbær"));
        redrawAll(app());
        app().state.selectedCell = 0;
    }
    App& app() { return *gui.app; }
    BoardWidget* board() { return gui.window->board(); }
    MethodInfoForm* form() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "methodInfoForm")
                return qobject_cast<MethodInfoForm*>(w);
        return nullptr;
    }
    void ctrl(Qt::Key key) { QTest::keyClick(board(), key, Qt::ControlModifier); }

    test::GuiApp gui;
};

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// What the next file dialog offered, and the choice made in it as a user makes it: the type
// picked in its list with the keyboard, the name typed, and its Save button pressed.
// A failure said in a message box afterwards is answered, and kept in failure, until the
// command has returned and sets done.
struct PictureDialog {
    QStringList types;
    QString typeAtStart;
    QString failure;
    bool done = false;
    // The timers that look for the dialogs go with it, so none fires once the test is over.
    QObject timers;
};
void answerFailure(PictureDialog* seen) {
    QTimer::singleShot(20, &seen->timers, [seen] {
        if (seen->done)
            return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return answerFailure(seen);
        seen->failure = box->text();
        box->buttons().first()->click();
    });
}
void choosePictureFile(const QString& folder, int typeDown, const QString& name,
                       PictureDialog* seen) {
    QTimer::singleShot(20, &seen->timers, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return choosePictureFile(folder, typeDown, name, seen);
        seen->types = dialog->nameFilters();
        seen->typeAtStart = dialog->selectedNameFilter();
        dialog->setDirectory(folder);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        for (int i = 0; i < typeDown; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        answerFailure(seen);
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
    });
}

} // namespace

class ExportsTest : public QObject {
    Q_OBJECT
private slots:
    void exportItemsAreConnected() {
        test::GuiApp gui;
        for (const char* name : {"saveAsPictureMenu", "saveAsTextMenu", "saveAsHTMLMenu",
                                 "copyscheme", "copypicture", "cellInfoMenu"})
            QVERIFY2(gui.window->item(name)->isEnabled(), name);
        QVERIFY(!gui.window->item("printproject")->isEnabled());
    }

    // Ctrl+T puts the summary on the clipboard, Ctrl+C the board's picture and nothing else.
    void clipboardTextAndPicture() {
        Plan p;
        p.ctrl(Qt::Key_T);
        QClipboard* clipboard = QGuiApplication::clipboard();
        QCOMPARE(clipboard->text(),
                 QString::fromStdString(buildMethodText(p.app(), 0) + buildMethodText(p.app(), 1)));
        p.ctrl(Qt::Key_C);
        const QImage image = clipboard->image();
        QCOMPARE(image.size(), p.board()->size());
        QVERIFY(clipboard->text().isEmpty());
    }

    // The board is a drawing: under a dark desktop theme it keeps its light background and
    // black texts and links, on screen, on the clipboard and in a saved picture.
    void theBoardKeepsItsLightLookUnderADarkTheme() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        QImage light;
        {
            Plan p;
            p.ctrl(Qt::Key_C);
            light = clipboard->image().convertToFormat(QImage::Format_RGB32);
        }
        struct DarkTheme {
            DarkTheme() { QApplication::setPalette(QPalette(QColor(0x32, 0x32, 0x32))); }
            ~DarkTheme() { QApplication::setPalette(previous); }
            QPalette previous = QApplication::palette();
        } dark;
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
        Plan p;
        p.ctrl(Qt::Key_C);
        QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), light);
        const QRect shown = p.board()->visibleRegion().boundingRect();
        QCOMPARE(p.board()->grab(shown).toImage().convertToFormat(QImage::Format_RGB32),
                 light.copy(shown));
        const std::string path = p.gui.dir.path().toStdString() + "/board.bmp";
        std::string reason;
        QVERIFY(p.gui.toolkit.saveSurfaceBitmap(p.app().canvas, path, &reason));
        QCOMPARE(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32), light);
    }

    void infoWindowShowsTheSelectedMethod() {
        WorkingDirectory cwd;
        Plan p;
        p.ctrl(Qt::Key_Z);
        MethodInfoForm* form = p.form();
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->windowTitle(), "Metodeinfo/prosjektinfo");
        QCOMPARE(form->parentWidget(), nullptr);
        QVERIFY(!p.gui.window->isEnabled());
        auto* view = form->findChild<QTextBrowser*>("methodInfoBox");
        const QString text = view->toPlainText();
        QVERIFY2(text.contains("Mørkegrå") && text.contains("Fremgangsmåte: les, skriv, lær") &&
                     text.contains("Blåbær"),
                 qPrintable(text));
        QVERIFY(exists(cwd.page()));
        QCOMPARE(p.app().state.tempFolder, cwd.dir.path().toStdString() + "/");

        // The page goes from the folder it was written to, wherever the process is now.
        WorkingDirectory elsewhere;
        QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QVERIFY(p.gui.window->isEnabled());
        QVERIFY(!exists(cwd.page()));
        QVERIFY(view->toPlainText().isEmpty());
    }

    // Without a selection the window shows the whole project; the action key with a selected
    // cell shows that method.
    void projectPageAndTheActionKey() {
        WorkingDirectory cwd;
        Plan p;
        p.app().store.projectName = "Prosjekt";
        p.app().state.selectedCell = -1;
        p.gui.window->item("cellInfoMenu")->trigger();
        QVERIFY(p.form()
                    ->findChild<QTextBrowser*>("methodInfoBox")
                    ->toPlainText()
                    .startsWith("Prosjekt"));
        QTest::keyClick(p.form(), Qt::Key_Escape);
        QVERIFY(!p.form()->isVisible());
        QVERIFY(p.gui.window->isEnabled());

        p.app().state.selectedCell = 1;
        QTest::keyClick(p.board(), Qt::Key_K);
        QVERIFY(p.form()->isVisible());
        QVERIFY(!p.gui.window->isEnabled());
        QVERIFY(p.form()
                    ->findChild<QTextBrowser*>("methodInfoBox")
                    ->toPlainText()
                    .startsWith("Blåbær"));
        // Enter presses OK also while the view has the focus.
        QTest::keyClick(p.form()->findChild<QTextBrowser*>("methodInfoBox"), Qt::Key_Return);
        QVERIFY(!p.form()->isVisible());
        QVERIFY(!exists(cwd.page()));
    }

    // OK keeps the window for the next opening, at its size; a close request ends it, and the
    // next opening starts from the first size.
    void okHidesAndCloseDestroys() {
        WorkingDirectory cwd;
        Plan p;
        p.ctrl(Qt::Key_Z);
        QPointer<MethodInfoForm> form = p.form();
        const double dpi = form->logicalDpiX();
        const QSize first(twipsToPixels(11505, dpi), twipsToPixels(8820, dpi));
        QCOMPARE(form->size(), first);
        form->resize(500, 400);
        QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        p.ctrl(Qt::Key_Z);
        QCOMPARE(p.form(), form.data());
        QCOMPARE(form->size(), QSize(500, 400));

        form->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form.isNull());
        QVERIFY(p.gui.window->isEnabled());
        QVERIFY(!exists(cwd.page()));
        p.ctrl(Qt::Key_Z);
        QCOMPARE(p.form()->size(), first);
    }

    void layoutFollowsTheWindow() {
        WorkingDirectory cwd;
        Plan p;
        p.ctrl(Qt::Key_Z);
        MethodInfoForm* form = p.form();
        const double dpi = form->logicalDpiX();
        auto twips = [dpi](int v) { return v * 1440.0 / dpi; };
        auto at = [dpi](double t) { return static_cast<int>(std::lround(t / 1440.0 * dpi)); };
        auto pixels = [at](double t) { return at(std::max(0.0, t)); }; // sizes are never negative
        QWidget* button = form->findChild<QPushButton*>("Command1");
        QWidget* view = form->findChild<QTextBrowser*>("methodInfoBox");
        for (QSize size : {QSize(801, 600), QSize(1200, 333), QSize(10, 10)}) {
            form->resize(size);
            const QSize outer = form->frameGeometry().size();
            QCOMPARE(button->size(), QSize(pixels(1215), pixels(615)));
            QVERIFY(std::abs(button->x() + button->width() / 2.0 - outer.width() / 2.0) <= 1);
            QCOMPARE(button->y(), at(twips(outer.height()) - 2 * 615));
            QCOMPARE(view->pos(), QPoint(at(120), at(120)));
            QCOMPARE(view->width(), pixels(twips(outer.width()) - 480));
            QCOMPARE(view->height(), pixels(twips(outer.height()) - 1710));
        }
    }

    // When the page cannot be written the user is told and no window opens on an old page.
    void unwritableWorkingDirectory() {
        Plan p;
        {
            WorkingDirectory cwd;
            p.ctrl(Qt::Key_Z);
            QTest::keyClick(p.form(), Qt::Key_Escape);
        }
        WorkingDirectory cwd;
        QVERIFY(std::filesystem::remove(cwd.dir.path().toStdString()));
        QString said;
        test::answerNextMessageBox("OK", &said);
        p.ctrl(Qt::Key_Z);
        QVERIFY2(said.startsWith("Siden kan ikke vises"), qPrintable(said));
        QVERIFY(!p.form()->isVisible());
        QVERIFY(p.gui.window->isEnabled());
    }

    // "Lagre som bilde" in Qt's own dialog: BMP first and chosen, then PNG, SVG and PDF; a name
    // typed without an ending gets the chosen type's, and the file is that format.
    void pictureTypesInTheDialog_data() {
        QTest::addColumn<int>("typeDown");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("bmp, the default") << 0 << "brett.bmp" << QByteArray("BM");
        QTest::newRow("png") << 1 << "brett.png" << QByteArray("\x89PNG");
        QTest::newRow("svg") << 2 << "brett.svg" << QByteArray("<");
        QTest::newRow("pdf") << 3 << "brett.pdf" << QByteArray("%PDF");
    }
    void pictureTypesInTheDialog() {
        QFETCH(int, typeDown);
        QFETCH(QString, written);
        QFETCH(QByteArray, magic);
        Plan p;
        PictureDialog seen;
        choosePictureFile(p.gui.dir.path(), typeDown, "brett", &seen);
        p.gui.window->item("saveAsPictureMenu")->trigger();
        seen.done = true;
        QVERIFY2(seen.failure.isEmpty(), qPrintable(seen.failure));
        QCOMPARE(seen.types, QStringList({"Punktgrafikk (*.bmp)", "PNG-bilde (*.png)",
                                          "SVG-tegning (*.svg)", "PDF-dokument (*.pdf)"}));
        QCOMPARE(seen.typeAtStart, "Punktgrafikk (*.bmp)");
        const std::string path = p.gui.dir.filePath(written).toStdString();
        QVERIFY2(exists(path), path.c_str());
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(magic.size()), magic);
        QCOMPARE(QDir(p.gui.dir.path()).entryList({"brett*"}, QDir::Files), QStringList({written}));
        QVERIFY(p.gui.window->isEnabled());
    }

    // A picture that runs for more than half a second shows "Avbryt", which it asks after;
    // the progress of an open shows none.
    void aPictureCanBeCancelledFromItsProgressWindow() {
        Plan p;
        QtToolkit& toolkit = p.gui.toolkit;
        auto cancelButton = [] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            return dialog ? dialog->findChild<QPushButton*>("progressCancel") : nullptr;
        };
        toolkit.beginProgress("Åpner «x.vlp» …");
        QTest::qWait(600);
        toolkit.progress(1, 10);
        QVERIFY(qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()));
        QCOMPARE(cancelButton(), nullptr);
        toolkit.endProgress();

        toolkit.beginCancellableProgress("Lagrer «brett.png» …");
        toolkit.progress(1, 10);
        QCOMPARE(QApplication::activeModalWidget(), nullptr); // not yet
        QTest::qWait(600);
        toolkit.progress(2, 10);
        QPushButton* cancel = cancelButton();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), "Avbryt");
        QVERIFY(!toolkit.progressCancelled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        toolkit.progress(3, 10);
        QVERIFY(toolkit.progressCancelled());
        toolkit.endProgress();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!toolkit.progressCancelled());

        // Escape cancels too.
        toolkit.beginCancellableProgress("Lagrer «brett.png» …");
        QTest::qWait(600);
        toolkit.progress(1, 10);
        QVERIFY(cancelButton());
        QTest::keyClick(cancelButton(), Qt::Key_Escape);
        toolkit.progress(2, 10);
        QVERIFY(toolkit.progressCancelled());
        toolkit.endProgress();
    }

    // The whole board at its size on screen, also after a zoom makes it larger than the window.
    void bitmapOfTheBoard() {
        test::GuiApp gui;
        const std::string path = gui.dir.path().toStdString() + "/board.bmp";
        std::string reason;
        QVERIFY(gui.toolkit.saveSurfaceBitmap(gui.app->canvas, path, &reason));
        QImage empty(QString::fromStdString(path));
        QCOMPARE(empty.size(), gui.window->board()->size());
        QCOMPARE(empty.pixelColor(empty.width() / 2, empty.height() / 2),
                 toQColor(gui.app->canvas.backgroundColor()));

        zoomIn(*gui.app);
        QVERIFY(gui.toolkit.saveSurfaceBitmap(gui.app->canvas, path, &reason));
        QImage zoomed(QString::fromStdString(path));
        QCOMPARE(zoomed.size(), gui.window->board()->size());
        QVERIFY(zoomed.width() > empty.width() && zoomed.height() > empty.height());
    }
};

VIRLO_TEST(ExportsTest)
#include "exports_test.moc"
