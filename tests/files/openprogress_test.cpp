// The progress of an open as the toolkit is told it: the label, the steps rising to the end of
// the bar, the end on every path, and the questions asked where they were asked before.
#include <QDir>
#include <QTest>
#include <stdexcept>

#include "app/openprogress.h"
#include "board/redraw/redraw.h"
#include "files/projectfile.h"
#include "projectfixtures.h"
#include "support/hostilefiles.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr const char* kOpenQuestion =
    "Du har gjort endringer siden du sist lagret. Vil du lagre før du åpner en annen fil?";
constexpr const char* kParseMessage =
    "Det oppstod problemer under parsing. Dokumentet vil antakelig ikke vises riktig.";

// Big enough for the adding and the drawing to report several times on the way.
const std::string& bigPlan() {
    static const std::string bytes = test::gridPlanBytes(3000, 3000);
    return bytes;
}

struct Reported {
    std::vector<std::pair<std::int64_t, std::int64_t>> values; // done, total
    bool begunAndEnded = false;
};

// The progress values between the toolkit's begin and end; checks there is one of each.
Reported reported(const test::ScriptedToolkit& toolkit, const std::string& label) {
    Reported r;
    const std::vector<std::string>& calls = toolkit.progressCalls;
    r.begunAndEnded = calls.size() >= 2 && calls.front() == "begin " + label &&
                      calls.back() == "end" && toolkit.progressOpen == 0;
    for (size_t k = 1; k + 1 < calls.size(); ++k) {
        const size_t slash = calls[k].find('/');
        r.values.emplace_back(std::stoll(calls[k].substr(0, slash)),
                              std::stoll(calls[k].substr(slash + 1)));
    }
    return r;
}

enum class Way { CommandLine, OpenCommand, Drop };

} // namespace

Q_DECLARE_METATYPE(Way)

class OpenProgressTest : public QObject {
    Q_OBJECT
private slots:
    void everyWayOfOpeningShowsItsProgress_data() {
        QTest::addColumn<Way>("way");
        QTest::newRow("command line") << Way::CommandLine;
        QTest::newRow("Åpne, after the question") << Way::OpenCommand;
        QTest::newRow("dropped file, after the question") << Way::Drop;
    }
    void everyWayOfOpeningShowsItsProgress() {
        QFETCH(Way, way);
        test::TestApp t;
        const std::string folder = t.folder() + "planer/";
        QDir().mkpath(QString::fromStdString(folder));
        const std::string path = folder + "stor plan.vlp";
        test::writeBytes(path, bigPlan());
        // How many messages had been shown when the open first reported.
        size_t messagesBefore = 99;
        t.toolkit.onProgress = [&] {
            if (messagesBefore == 99)
                messagesBefore = t.toolkit.messages.size();
        };
        if (way == Way::CommandLine) {
            t.start(path);
        } else {
            t.start();
            t.app->state.markModified();
            t.toolkit.answers = {Answer::No};
            if (way == Way::OpenCommand) {
                t.toolkit.openChoices = {path};
                openproject_Click(*t.app);
            } else {
                openDroppedProject(*t.app, path);
            }
        }
        QCOMPARE(t.app->store.itemList.count(), 3000);
        const Reported r = reported(t.toolkit, "Åpner «stor plan.vlp» …");
        QVERIFY(r.begunAndEnded);
        // The question comes first and is the only message; the open follows it.
        QCOMPARE(t.toolkit.messages.size(), way == Way::CommandLine ? size_t{0} : size_t{1});
        if (way != Way::CommandLine)
            QCOMPARE(t.toolkit.messages[0].text, kOpenQuestion);
        QCOMPARE(messagesBefore, t.toolkit.messages.size());
        // Reading, scanning, adding and drawing each say how far they are, on one rising bar
        // that the drawing takes almost to its end.
        QVERIFY(r.values.size() >= 15);
        for (size_t k = 0; k < r.values.size(); ++k) {
            const auto [done, total] = r.values[k];
            QCOMPARE(total, r.values[0].second);
            QVERIFY(done >= 0 && done <= total);
            if (k > 0)
                QVERIFY(done >= r.values[k - 1].first);
        }
        QVERIFY(r.values.back().first * 10 >= r.values.back().second * 9);
        QVERIFY(!openInProgress(*t.app));
    }

    void theProgressEndsHoweverTheOpenEnds() {
        test::PlanHeader badSettings;
        badSettings.minimumCellWidth = " 0";
        const std::string parseProblem =
            test::planBytes(badSettings, {{" 10", " 10", "A", "", " 0", " 0"}}, {});

        {
            // The settings message comes in the middle of the open, which goes on after it.
            test::TestApp t;
            t.start();
            test::writeBytes(t.folder() + "rar.vlp", parseProblem);
            t.toolkit.openChoices = {t.folder() + "rar.vlp"};
            openproject_Click(*t.app);
            QVERIFY(reported(t.toolkit, "Åpner «rar.vlp» …").begunAndEnded);
            QCOMPARE(t.toolkit.messages.size(), size_t{1});
            QCOMPARE(t.toolkit.messages[0].text, kParseMessage);
            QCOMPARE(t.app->store.itemList.count(), 1);
        }
        {
            // A file that cannot be read: said, and nothing changed.
            test::TestApp t;
            t.start();
            QVERIFY(!openProjectFile(*t.app, t.folder()));
            QVERIFY(t.toolkit.progressCalls.back() == "end" && t.toolkit.progressOpen == 0);
            QCOMPARE(t.toolkit.messages.size(), size_t{1});
            QVERIFY(t.toolkit.messages[0].text.find("kan ikke åpnes") != std::string::npos);
        }
        {
            // The same from the command line, and a failure thrown from inside the open: the
            // program ends after its message, with the progress ended first.
            for (bool throwing : {false, true}) {
                test::TestApp t;
                std::string path = t.folder();
                if (throwing) {
                    path += "stor.vlp";
                    test::writeBytes(path, bigPlan());
                    t.toolkit.onProgress = [] { throw std::runtime_error("borte"); };
                }
                t.toolkit.answers = {Answer::Ok};
                t.start(path);
                QVERIFY(t.toolkit.ended);
                QCOMPARE(t.toolkit.messages.back().title, "Gale parametre");
                QVERIFY(t.toolkit.progressCalls.back() == "end" && t.toolkit.progressOpen == 0);
                QVERIFY(!openInProgress(*t.app));
            }
        }
    }

    void loadsAndRedrawsOutsideAnOpenReportNothing() {
        // Restored work and the exporter load a text of their own; edits redraw the board.
        test::TestApp t;
        t.start();
        loadProjectText(*t.app, bigPlan());
        redrawAll(*t.app);
        QVERIFY(t.toolkit.progressCalls.empty());
    }
};

VIRLO_TEST(OpenProgressTest)
#include "openprogress_test.moc"
