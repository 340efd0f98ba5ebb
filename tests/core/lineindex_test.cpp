/*
 * Runs a long series of random changes against a Store and checks that its look-ups by name and by
 * whole record answer as plain loops over the lists do. One loop draws a change, applies it, and
 * about one time in three goes on to compare the answers. The helpers at the top are the
 * reference: they read the lists line by line and keep nothing between calls. The store and the
 * random generator live through all the steps, so each comparison rests on the changes made before
 * it.
 */
#include <QTest>
#include <random>

#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/state.h"
#include "core/store.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Only the name and x vary, so two calls with the same pair give equal records and the search for
// the first equal record meets duplicates.
std::string item(const std::string& name, int x) {
    return makeItemRecord({numberText(x), numberText(0), name, "", numberText(kWhite), " 0"});
}

// Runs to the end without stopping at a match, so a later item of the same name overwrites an
// earlier one; -1 means none.
int lastNamedByScan(const Store& s, const std::string& name) {
    int last = -1;
    for (int i = 0; i < s.itemList.count(); ++i)
        if (getTagValue(s.itemList.line(i), "methodName") == name)
            last = i;
    return last;
}

int firstEqualByScan(const TextList& list, const std::string& line) {
    for (int i = 0; i < list.count(); ++i)
        if (list.line(i) == line)
            return i;
    return -1;
}

} // namespace

class LineIndexTest : public QObject {
    Q_OBJECT
private slots:
    // The store's indexes answer as scans of its lists do through every kind of change, made
    // one at a time or several between two look-ups, on lists long enough that the table grows
    // and many names share a place in it.
    void indexesAnswerAsScansThroughRandomChanges() {
        // The fixed seed gives the same steps in each run, so a failure can be repeated.
        std::mt19937 random(2025);
        // A bound of 0 is raised to 1, which avoids a remainder by zero and yields 0. On an empty
        // list the replace and remove cases therefore pass index 0, where no line exists.
        const auto pick = [&](int below) {
            return static_cast<int>(random() % std::max(below, 1));
        };
        std::vector<std::string> names;
        for (int k = 0; k < 60; ++k)
            names.push_back(k % 3 == 0 ? "a rather long method name " + std::to_string(k)
                                       : "m" + std::to_string(k));
        const auto anyName = [&] { return names[static_cast<size_t>(pick(60))]; };
        const auto anyItem = [&] { return item(anyName(), pick(5)); };
        Store s;
        for (int step = 0; step < 3000; ++step) {
            const int count = s.itemList.count();
            // Up to 400 items, four of the 14 draws add a single method (0, 11, 12 and 13); above
            // that only 0 is left among 11, which shifts the balance towards removal.
            switch (pick(count > 400 ? 11 : 14)) {
            case 0:
            case 11:
            case 12:
            case 13:
                s.addMethod(anyItem(), "");
                break;
            case 1:
                if (count > 0) { // moved: the name stays
                    const int i = pick(count);
                    s.itemList.replace(
                        i, item(getTagValue(s.itemList.line(i), "methodName"), pick(5)));
                }
                break;
            case 2:
                s.itemList.replace(pick(count), anyItem());
                break;
            case 3:
                s.removeMethod(pick(count));
                break;
            case 4:
                s.itemList.insert(pick(count + 1), anyItem());
                break;
            case 5:
                s.itemList.insertAt({0, pick(count) + 1}, {anyItem(), anyItem()});
                break;
            case 6: {
                std::vector<bool> remove(static_cast<size_t>(count));
                for (size_t i = 0; i < remove.size(); ++i)
                    remove[i] = pick(8) == 0;
                s.itemList.removeMarked(remove);
                break;
            }
            case 7: {
                std::vector<std::string> records(static_cast<size_t>(pick(40)));
                for (std::string& record : records)
                    record = anyItem();
                s.addMethods(records, {});
                break;
            }
            case 8:
                s.addLink(makeLinkRecord(anyName(), anyName()));
                break;
            case 9:
                s.removeLink(pick(s.linkList.count()));
                break;
            case 10:
                // One such draw in 20 clears, roughly one step in 220 to 280, which gives the
                // lists time to grow in between.
                if (pick(20) == 0)
                    s.clearLists();
                break;
            }
            if (pick(3) != 0)
                continue; // a few changes before the next look
            for (int k = 0; k < 8; ++k) {
                const std::string name = anyName();
                QCOMPARE(s.lastItemIndexNamed(name), lastNamedByScan(s, name));
            }
            QCOMPARE(s.lastItemIndexNamed("no such name"), -1);
            for (int i = 0; i < s.itemList.count(); ++i)
                QCOMPARE(s.isLastItemOfItsName(i),
                         lastNamedByScan(s, getTagValue(s.itemList.line(i), "methodName")) == i);
            // With no items, pick gives 0 and the line read is the empty text, for which both
            // searches must answer -1.
            const std::string record = s.itemList.line(pick(s.itemList.count()));
            QCOMPARE(s.firstItemIndexOf(record), firstEqualByScan(s.itemList, record));
            const std::string other = anyItem();
            QCOMPARE(s.firstItemIndexOf(other), firstEqualByScan(s.itemList, other));
            const std::string linkRecord = makeLinkRecord(anyName(), anyName());
            QCOMPARE(s.firstLinkIndexOf(linkRecord), firstEqualByScan(s.linkList, linkRecord));
            if (QTest::currentTestFailed())
                return;
        }
    }
};

VIRLO_TEST(LineIndexTest)
#include "lineindex_test.moc"
