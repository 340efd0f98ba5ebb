#include <QTest>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "board/find.h"
#include "board/findindex.h"
#include "board/hittest.h"
#include "board/viewport.h"
#include "core/casefold.h"
#include "core/codec.h"
#include "core/records.h"
#include "editfixture.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

using Names = std::vector<std::string>;

// Methods with names, summaries and procedures in several scripts, placed so that the reading
// order (by row, then column) differs from the plan's order.
struct Plan {
    Plan() {
        t.start();
        add("Ærlig", "Sjekker summen", "les linjene", 100, 10);
        add("åpne", "Åpner filen", "", 10, 10);
        add("Straße", "", "ΣΊΣΥΦΟΣ ruller steinen", 10, 50);
        add("oppdater", "Lagrer data", "Кириллица ok", 100, 50);
        add("eple", "", "fremgangsmåte kun her", 10, 90);
        add("Bøker", "skriver ut", "", 100, 90);
    }
    App& app() { return *t.app; }
    int add(const std::string& name, const std::string& summary, const std::string& procedure,
            int x, int y) {
        app().store.addMethod(
            makeItemRecord({numberText(x), numberText(y), name, summary, numberText(kWhite), "0"}),
            procedure);
        const int i = app().store.itemList.count() - 1;
        app().store.sizeList.replace(i, test::cellBox(x, y));
        return i;
    }
    std::string name(int i) const {
        return getTagValue(t.app->store.itemList.line(i), "methodName");
    }
    Names names(const std::vector<int>& cells) const {
        Names out;
        for (int i : cells)
            out.push_back(name(i));
        return out;
    }
    Names matchesOf(const std::string& query) {
        search.type(app(), query);
        return names(search.matches(app()));
    }
    std::string selectedName() const { return name(t.app->state.selectedCell); }
    test::TestApp t;
    MethodSearch search;
};

} // namespace

Q_DECLARE_METATYPE(Names)

class FindTest : public QObject {
    Q_OBJECT
private slots:
    // Case is folded as Unicode folds it, letters keep their identity, and a match lies within
    // one text: the name, the summary or the procedure.
    void matchesInReadingOrder_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<Names>("matches");
        QTest::newRow("Æ finds æ") << "ÆRLIG" << Names{"Ærlig"};
        QTest::newRow("æ finds Æ") << "ærlig" << Names{"Ærlig"};
        QTest::newRow("æ is no a") << "arlig" << Names{};
        QTest::newRow("æ is no e") << "erlig" << Names{};
        QTest::newRow("å is no a") << "apne" << Names{};
        QTest::newRow("ø is no o") << "boker" << Names{};
        QTest::newRow("Ø finds ø") << "BØKER" << Names{"Bøker"};
        QTest::newRow("in a summary") << "ÅPNER" << Names{"åpne"};
        QTest::newRow("ss finds ß") << "STRASSE" << Names{"Straße"};
        QTest::newRow("ß finds itself") << "straße" << Names{"Straße"};
        QTest::newRow("Greek, final sigma") << "σίσυφος" << Names{"Straße"};
        QTest::newRow("Cyrillic") << "КИРИЛЛИЦА" << Names{"oppdater"};
        QTest::newRow("in a procedure only") << "kun her" << Names{"eple"};
        QTest::newRow("not across name and summary") << "ærligsjekker" << Names{};
        QTest::newRow("not across a separator") << QString("lig\x01sje") << Names{};
        QTest::newRow("nothing") << "xyz" << Names{};
        QTest::newRow("row by row, left to right")
            << "e" << Names{"åpne", "Ærlig", "Straße", "oppdater", "eple", "Bøker"};
    }
    void matchesInReadingOrder() {
        QFETCH(QString, query);
        QFETCH(Names, matches);
        Plan plan;
        QCOMPARE(plan.matchesOf(query.toStdString()), matches);
    }

    void foldingKeepsWhatHasNoCase() {
        QCOMPARE(foldedCase("ÆØÅ æøå ẞ Σς 1-2 ?"), std::string("æøå æøå ss σσ 1-2 ?"));
        QCOMPARE(foldedCase(""), std::string());
        QCOMPARE(foldedCase("Plain ASCII"), std::string("plain ascii"));
    }

    // Typing goes to the first match at or after the cell selected when the search began;
    // next and previous go round the matches in reading order from the selected cell.
    void typingAndSteppingGoRound() {
        Plan plan;
        App& app = plan.app();
        goToCell(app, 3); // oppdater, the fourth cell read
        plan.search.beginAtSelection(app);
        QCOMPARE(plan.search.type(app, "n"), (FindPlace{4, 4})); // åpne, Ærlig, Straße, eple
        QCOMPARE(plan.selectedName(), std::string("eple"));
        QCOMPARE(plan.search.type(app, "ne"), (FindPlace{1, 3})); // none after: round to åpne
        QCOMPARE(plan.search.type(app, "n"), (FindPlace{4, 4}));  // from where it began
        QCOMPARE(plan.search.next(app), (FindPlace{1, 4}));
        QCOMPARE(plan.selectedName(), std::string("åpne"));
        QCOMPARE(plan.search.next(app), (FindPlace{2, 4}));
        QCOMPARE(plan.search.previous(app), (FindPlace{1, 4}));
        QCOMPARE(plan.search.previous(app), (FindPlace{4, 4}));
        QCOMPARE(plan.selectedName(), std::string("eple"));
        QCOMPARE(plan.search.previous(app), (FindPlace{3, 4}));
        QCOMPARE(plan.search.placeNow(app), (FindPlace{3, 4}));

        // The cell gone to is selected alone and stands in the middle of the client area.
        QCOMPARE(app.state.selectedCell, 2);
        const Box shown = shownBoardArea(app);
        const Box cell = drawnCellBox(app, 2);
        QVERIFY(std::abs((shown.x1 + shown.x2) / 2 - (cell.x1 + cell.x2) / 2) <= 1);
        QVERIFY(std::abs((shown.y1 + shown.y2) / 2 - (cell.y1 + cell.y2) / 2) <= 1);

        // An empty query, or one that matches nothing, goes nowhere.
        QCOMPARE(plan.search.type(app, "zz"), FindPlace{});
        QCOMPARE(plan.selectedName(), std::string("Straße"));
        QCOMPARE(plan.search.next(app), FindPlace{});
        QCOMPARE(plan.search.type(app, ""), FindPlace{});
        QVERIFY(!plan.search.hasQuery());
    }

    // With nothing selected, typing goes to the first match and stepping starts from there.
    void withNothingSelectedStartsAtTheTop() {
        Plan plan;
        App& app = plan.app();
        QCOMPARE(app.state.selectedCell, -1);
        QCOMPARE(plan.search.type(app, "e"), (FindPlace{1, 6}));
        QCOMPARE(plan.selectedName(), std::string("åpne"));
        app.state.selectedCell = -1;
        QCOMPARE(plan.search.previous(app), (FindPlace{6, 6}));
    }

    // The matches follow every kind of edit at the next query, and a selected cell that is
    // gone is no place to step from.
    void matchesFollowEdits_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("query");
        QTest::addColumn<Names>("matches");
        QTest::newRow("renamed") << 0 << "ny" << Names{"nytt navn"};
        QTest::newRow("old name gone") << 0 << "ærlig" << Names{};
        QTest::newRow("added") << 1 << "tillagt" << Names{"tillagt"};
        QTest::newRow("deleted") << 2 << "e"
                                 << Names{"Ærlig", "Straße", "oppdater", "eple", "Bøker"};
        QTest::newRow("deleted, later cells moved up") << 2 << "kun her" << Names{"eple"};
        QTest::newRow("procedure changed") << 3 << "tårn" << Names{"oppdater"};
        QTest::newRow("old procedure gone") << 3 << "кирилл" << Names{};
        QTest::newRow("several deleted at once") << 4 << "e" << Names{"åpne", "eple"};
        QTest::newRow("plan replaced") << 5 << "e" << Names{"ene"};
        QTest::newRow("many lines set")
            << 6 << "ferdig" << Names{"åpne", "Ærlig", "Straße", "oppdater", "eple", "Bøker"};
    }
    void matchesFollowEdits() {
        QFETCH(int, edit);
        QFETCH(QString, query);
        QFETCH(Names, matches);
        Plan plan;
        App& app = plan.app();
        Store& store = app.store;
        // Every text folded once, before the edit.
        plan.search.type(app, "e");
        FindIndex kept;
        kept.cellsHolding(app, "e");
        goToCell(app, store.itemList.count() - 1);
        switch (edit) {
        case 0:
            store.itemList.replace(0,
                                   setTagValue(store.itemList.line(0), "methodName", "nytt navn"));
            break;
        case 1:
            plan.add("tillagt", "", "", 200, 200);
            break;
        case 2:
            store.removeMethod(1);
            break;
        case 3:
            store.setLongDescription(3, "Tårnet");
            break;
        case 4:
            store.removeMethods({true, false, true, true, false, true});
            break;
        case 5:
            store.clearLists();
            store.clearLongDescriptions();
            plan.add("ene", "", "", 10, 10);
            break;
        case 6:
            // More changes than the lists remember.
            for (int round = 0; round < 800; ++round)
                for (int i = 0; i < store.itemList.count(); ++i)
                    store.setLongDescription(i, "ferdig " + std::to_string(round));
            break;
        }
        QCOMPARE(plan.matchesOf(query.toStdString()), matches);
        // What the kept index answers is what one made afresh answers.
        const std::string folded = foldedCase(query.toStdString());
        QCOMPARE(kept.cellsHolding(app, folded), FindIndex().cellsHolding(app, folded));
        // Stepping from a selection the edit may have left past the plan's end.
        app.state.selectedCell = store.itemList.count() + 3;
        QCOMPARE(plan.search.next(app).count, static_cast<int>(matches.size()));
    }

    // A plan large enough to be folded on several threads, edited at random in every way the
    // lists can change: after each edit, the kept index answers as one made afresh.
    void keptIndexAnswersAsAFreshOne() {
        test::TestApp t;
        t.start();
        Store& store = t.app->store;
        std::mt19937 dice(7);
        const auto below = [&dice](int n) { return static_cast<int>(dice() % unsigned(n)); };
        const std::vector<std::string> words = {"Ab", "æble", "STRASSE", "straße", "x1", "Øst"};
        const auto text = [&] { return words[below(6)] + std::to_string(below(100)); };
        const auto record = [&] {
            return makeItemRecord({"1", "1", text(), text() + " " + text(), "0", "0"});
        };
        for (int i = 0; i < 5000; ++i)
            store.addMethod(record(), text());
        FindIndex kept;
        for (int step = 0; step < 120; ++step) {
            const int count = store.itemList.count();
            switch (below(7)) {
            case 0:
                store.itemList.replace(below(count), record());
                break;
            case 1:
                store.setLongDescription(below(count), text());
                break;
            case 2:
                store.removeMethod(below(count));
                break;
            case 3:
                store.addMethod(record(), text());
                break;
            case 4: {
                const int at = below(count);
                store.itemList.insert(at, record());
                store.longDescriptionList().insert(at, text());
                break;
            }
            case 5: {
                std::vector<bool> marks(static_cast<size_t>(count));
                for (size_t k = 0; k < marks.size(); ++k)
                    marks[k] = below(40) == 0;
                store.removeMethods(marks);
                break;
            }
            case 6:
                // A block of cells set again, as a move of many does.
                for (int i = below(count / 2), k = 0; k < 2500 && i < count; ++i, ++k)
                    store.itemList.replace(i, record());
                break;
            }
            const std::string query = foldedCase(words[static_cast<size_t>(step) % 6]);
            QCOMPARE(kept.cellsHolding(*t.app, query), FindIndex().cellsHolding(*t.app, query));
        }
    }
};

VIRLO_TEST(FindTest)
#include "find_test.moc"
