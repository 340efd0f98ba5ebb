// "Nylig brukte" in the file menu, in the real program: what it lists, and what choosing a plan
// from it asks and opens.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "core/textfile.h"
#include "files/projectcommands.h"
#include "support/guiapp.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

std::string bytesOf(const std::string& path) {
    return readFileBytes(path).value_or("(none)");
}

// Answers every message box that opens with the button of that text, keeping what each said,
// so that a question nobody expected cannot leave the test waiting on it.
class BoxAnswerer {
public:
    explicit BoxAnswerer(const QString& button) {
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->isHidden())
                return;
            seen << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) {
                    b->click();
                    return;
                }
            box->close();
        });
        timer_.start(10);
    }
    QStringList seen;

private:
    QTimer timer_;
};

// The menu as the user opens it.
QStringList shownItems(MainWindow& window) {
    QMenu* menu = window.submenu("recentMenu");
    emit menu->aboutToShow();
    QStringList items;
    for (const QAction* item : menu->actions())
        items << item->text() + (item->isEnabled() ? "" : " (greyed)");
    return items;
}

void choose(MainWindow& window, int position) {
    QMenu* menu = window.submenu("recentMenu");
    emit menu->aboutToShow();
    menu->actions().at(position)->trigger();
}

// Plans of the test's own, outside the program's folder.
struct Plans {
    Plans() {
        for (const char* name : {"lager.vlp", "salg & drift.vlp"})
            QVERIFY(QFile::copy(QString::fromStdString(test::testDataPath("demo.vlp")),
                                folder.filePath(name)));
    }
    std::string path(const char* name) const { return folder.filePath(name).toStdString(); }
    QTemporaryDir folder;
};

} // namespace

class RecentTest : public QObject {
    Q_OBJECT
private slots:
    void listsWhatWasOpenedAndSaved() {
        Plans plans;
        test::GuiApp gui(plans.path("lager.vlp"));
        MainWindow& w = *gui.window;
        const std::string cfg = gui.dir.filePath("virlo.cfg").toStdString();
        const std::string cfgBefore = bytesOf(cfg);
        QCOMPARE(shownItems(w), QStringList{"&1 lager.vlp"});

        QVERIFY(openProjectFile(*gui.app, plans.path("salg & drift.vlp")));
        QCOMPARE(shownItems(w), (QStringList{"&1 salg && drift.vlp", "&2 lager.vlp"}));
        const QAction* first = w.submenu("recentMenu")->actions().at(0);
        QCOMPARE(first->statusTip(), QString::fromStdString(plans.path("salg & drift.vlp")));
        QCOMPARE(first->toolTip(), first->statusTip());

        // Saved under another name; then the first plan saved again goes back to the front.
        gui.app->state.currentFileName = "kopi.vlp";
        w.item("saveProject")->trigger();
        QCOMPARE(shownItems(w),
                 (QStringList{"&1 kopi.vlp", "&2 salg && drift.vlp", "&3 lager.vlp"}));
        QVERIFY(openProjectFile(*gui.app, plans.path("lager.vlp")));
        w.item("saveProject")->trigger();
        QCOMPARE(shownItems(w),
                 (QStringList{"&1 lager.vlp", "&2 kopi.vlp", "&3 salg && drift.vlp"}));

        const std::string list = gui.stateHome().toStdString() + "/virlo/recent";
        QCOMPARE(bytesOf(list), plans.path("lager.vlp") + "\n" + plans.path("kopi.vlp") + "\n" +
                                    plans.path("salg & drift.vlp") + "\n");
        QCOMPARE(bytesOf(cfg), cfgBefore);
    }

    void anEmptyListSaysSo() {
        test::GuiApp gui;
        QCOMPARE(shownItems(*gui.window), QStringList{"(ingen) (greyed)"});
    }

    // The unsaved-changes question of "Åpne" comes first: Avbryt opens nothing, Nei opens.
    void choosingAPlanAsksAboutChangesFirst() {
        Plans plans;
        test::GuiApp gui(plans.path("lager.vlp"));
        QVERIFY(openProjectFile(*gui.app, plans.path("salg & drift.vlp")));
        App& app = *gui.app;
        app.store.projectName = "Endret";
        app.state.markModified();
        {
            BoxAnswerer answer("Avbryt");
            choose(*gui.window, 1);
            QCOMPARE(answer.seen, QStringList{"Du har gjort endringer siden du sist lagret. "
                                              "Vil du lagre før du åpner en annen fil?"});
        }
        QCOMPARE(app.state.currentFileName, "salg & drift.vlp");
        QCOMPARE(app.store.projectName, "Endret");
        QVERIFY(!app.state.isSaved);
        {
            BoxAnswerer answer("Nei");
            choose(*gui.window, 1);
            QCOMPARE(answer.seen.size(), 1);
        }
        QCOMPARE(app.state.currentFileName, "lager.vlp");
        QCOMPARE(app.store.projectName, "Demo");
        QVERIFY(app.state.isSaved);
        QCOMPARE(shownItems(*gui.window), (QStringList{"&1 lager.vlp", "&2 salg && drift.vlp"}));
    }

    // A plan that is gone is said, with nothing asked, and leaves the list.
    void aPlanGoneIsSaidAndTakenOff() {
        Plans plans;
        test::GuiApp gui(plans.path("lager.vlp"));
        QVERIFY(openProjectFile(*gui.app, plans.path("salg & drift.vlp")));
        QVERIFY(QFile::remove(QString::fromStdString(plans.path("lager.vlp"))));
        gui.app->state.markModified();
        {
            BoxAnswerer answer("OK");
            choose(*gui.window, 1);
            QCOMPARE(answer.seen,
                     QStringList{QString::fromStdString("Finner ikke «" + plans.path("lager.vlp") +
                                                        "». Planen er tatt bort fra listen.")});
        }
        QVERIFY(!gui.app->state.isSaved);
        QCOMPARE(gui.app->state.currentFileName, "salg & drift.vlp");
        QCOMPARE(shownItems(*gui.window), QStringList{"&1 salg && drift.vlp"});
    }
};

VIRLO_TEST(RecentTest)
#include "recent_test.moc"
