/*
 * Checks that a Store keeps its parallel lists in step while methods and links are added, replaced
 * and removed. Items, their boxes and their long descriptions share one index, and links share
 * another with their own boxes, so a removal must shift each list of its group alike. The tests
 * also fix the exact text of the records, the answers for indexes outside a list, and the look-ups
 * by name, which are compared with a scan. Adding in bulk is held against adding one at a time on
 * a second store.
 */
#include <QTest>

#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/store.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The position defaults to 0, 0 so that tests concerned with names can leave it out; a different
// position gives a different record with the same name.
std::string item(const std::string& name, int x = 0, int y = 0) {
    return makeItemRecord({numberText(x), numberText(y), name, "", numberText(kWhite), " 0"});
}

} // namespace

class StoreTest : public QObject {
    Q_OBJECT
private slots:
    void startsEmpty() {
        test::TestApp t;
        t.start();
        const Store& s = t.app->store;
        QCOMPARE(s.itemList.count(), 0);
        QCOMPARE(s.sizeList.count(), 0);
        QCOMPARE(s.linkList.count(), 0);
        QCOMPARE(s.linkSizeList.count(), 0);
        // An index with no item behind it, whether just past the end or far beyond, gives the
        // empty text.
        QCOMPARE(s.getLongDescription(0), "");
        QCOMPARE(s.getLongDescription(32000), "");
        QVERIFY(t.app->state.isSaved);
        // -1 stands for no selection, since 0 is the index of the first line.
        QCOMPARE(t.app->state.selectedCell, -1);
        QCOMPARE(t.app->state.selectedLink, -1);
    }

    void itemRecordLayout() {
        std::string record = makeItemRecord(
            {numberText(120), numberText(80), "Alpha", "Beta", numberText(kWhite), numberText(0)});
        // In an item record a carriage return, line feed and tab stand between the fields but not
        // after the last one, and numbers keep their leading blank inside the tags. Link and box
        // records run on without any break.
        QCOMPARE(record, "<positionX> 120</positionX>\r\n\t<positionY> 80</positionY>\r\n\t"
                         "<methodName>Alpha</methodName>\r\n\t"
                         "<shortDescription>Beta</shortDescription>\r\n\t"
                         "<cellColor> 16777215</cellColor>\r\n\t<cellFillStyle> 0</cellFillStyle>");
        QCOMPARE(makeLinkRecord("Alpha", "Gamma"),
                 "<linkSource>Alpha</linkSource><linkTarget>Gamma</linkTarget>");
        QCOMPARE(makeBoxRecord(" 119", " 79", " 171", " 94.5"),
                 "<X1> 119</X1><Y1> 79</Y1><X2> 171</X2><Y2> 94.5</Y2>");
    }

    void addingToAnEmptyStoreFillsIndexZero() {
        Store s;
        s.addMethod(item("Alpha"), "procedure");
        QCOMPARE(s.itemList.line(0), item("Alpha"));
        // A new item gets an all-zero box at once, so the size list is as long as the item list
        // from the start.
        QCOMPARE(s.sizeList.line(0), "X1: 0 Y1: 0 X2: 0 Y2: 0");
        QCOMPARE(s.getLongDescription(0), "procedure");
    }

    void removingMovesLaterLongDescriptionsDown() {
        Store s;
        s.addMethod(item("A"), "a");
        s.addMethod(item("B"), "b");
        s.addMethod(item("C"), "c");
        // Taking out B at index 1 must move C down to 1 in the item list and the long descriptions
        // together; otherwise C would show the text "b".
        s.removeMethod(1);
        QCOMPARE(s.itemList.count(), 2);
        QCOMPARE(s.sizeList.count(), 2);
        QCOMPARE(getTagValue(s.itemList.line(1), "methodName"), "C");
        QCOMPARE(s.getLongDescription(1), "c");
        // The record itself has no longDescription tag. The overload that also takes the store
        // supplies the text kept for that item.
        QCOMPARE(getTagValue(s, s.itemList.line(1), "longDescription"), "c");
        QCOMPARE(getTagValue(s, s.itemList.line(0), "longDescription"), "a");
        // Removing the last one and adding again starts the new slot afresh.
        s.removeMethod(1);
        s.addMethod(item("D"), "");
        QCOMPARE(s.getLongDescription(1), "");
    }

    void readingOutsideAListGivesTheEmptyText() {
        Store s;
        s.addMethod(item("A"), "a");
        QCOMPARE(s.itemList.line(-1), "");
        QCOMPARE(s.itemList.line(1), "");
        QCOMPARE(getTagValue(s, s.itemList.line(-1), "methodName"), "");
        QCOMPARE(getTagValue(s, s.itemList.line(-1), "longDescription"), "");
        s.itemList.remove(5); // nothing there: nothing happens
        QCOMPARE(s.itemList.count(), 1);
    }

    void lastItemNamedFollowsTheList() {
        Store s;
        s.addMethod(item("A"), "");
        s.addMethod(item("B"), "");
        s.addMethod(item("A"), "");
        QCOMPARE(s.lastItemIndexNamed("A"), 2);
        QCOMPARE(s.lastItemIndexNamed("B"), 1);
        // Names are matched with regard to case.
        QCOMPARE(s.lastItemIndexNamed("a"), -1);
        s.itemList.replace(2, item("Z"));
        // Renaming the last A at 2 makes the earlier one at 0 the answer again. Once that is
        // removed as well, no A is left and B has moved from 1 to 0.
        QCOMPARE(s.lastItemIndexNamed("A"), 0);
        s.removeMethod(0);
        QCOMPARE(s.lastItemIndexNamed("A"), -1);
        QCOMPARE(s.lastItemIndexNamed("B"), 0);
    }

    // The name index follows moves and single removals in place; every answer, and whether
    // each item is the last of its name, stays that of scanning the list.
    void nameIndexFollowsMovesAndRemovals() {
        Store s;
        for (const char* name : {"A", "B", "A", "C", "A", "B"})
            s.addMethod(item(name), "");
        // First holds the name look-up against a scan, with D as a name that is absent at the
        // start, then uses that look-up to judge each item. It changes nothing in the lists, so it
        // can run after any step.
        auto check = [&] {
            for (const char* name : {"A", "B", "C", "D"}) {
                int last = -1;
                for (int i = 0; i < s.itemList.count(); ++i)
                    if (getTagValue(s.itemList.line(i), "methodName") == name)
                        last = i;
                QCOMPARE(s.lastItemIndexNamed(name), last);
            }
            for (int i = 0; i < s.itemList.count(); ++i)
                QCOMPARE(s.isLastItemOfItsName(i),
                         s.lastItemIndexNamed(getTagValue(s.itemList.line(i), "methodName")) == i);
            // The indexes just before and just after the list belong to no item, so the answer is
            // false and not an error.
            QVERIFY(!s.isLastItemOfItsName(-1));
            QVERIFY(!s.isLastItemOfItsName(s.itemList.count()));
        };
        check();
        const auto names = s.itemNamesVersion();
        // Only the position changes, so the version of the names must stay as it was; a rename or
        // a removal must change it.
        s.itemList.replace(4, item("A", 50, 60)); // moved: the same name
        check();
        QCOMPARE(s.itemNamesVersion(), names);
        // Each index counts in the list as it then stands: A B A C A B loses 4 and becomes A B A C
        // B, loses 0 and becomes B A C B, then loses 3 and becomes B A C.
        for (int i : {4, 0, 3}) { // the last A, the first A, then the last B
            s.removeMethod(i);
            check();
        }
        QVERIFY(s.itemNamesVersion() != names);
        const auto afterRemovals = s.itemNamesVersion();
        s.itemList.replace(0, item("D")); // renamed
        check();
        QVERIFY(s.itemNamesVersion() != afterRemovals);
        s.addMethod(item("B"), "");
        check();
        // Changes made with no look-up between them: a method added, then one before it gone,
        // and methods put back in and taken out together.
        s.addMethod(item("E"), "");
        s.removeMethod(0);
        check();
        s.itemList.insert(1, item("F"));
        s.itemList.insertAt({0, 2}, {item("G"), item("A")});
        check();
        // The list has seven items here and the marks cover the first three, of which items 0 and
        // 2 are taken out.
        s.removeMethods({true, false, true});
        check();
    }

    // Adding many at once leaves every list as adding them one by one does, also the long
    // descriptions of a longer plan that a clear left behind, and the observers are told of
    // each line.
    void addingManyEqualsAddingEachInTurn_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("added");
        QTest::newRow("into an empty store") << 0 << 3;
        QTest::newRow("fewer than a longer plan left") << 5 << 3;
        QTest::newRow("more than a shorter plan left") << 2 << 6;
        QTest::newRow("none") << 2 << 0;
    }
    void addingManyEqualsAddingEachInTurn() {
        QFETCH(int, before);
        QFETCH(int, added);
        // Counts insertions only; the other callbacks are left empty.
        struct Counting : TextList::Observer {
            int inserted = 0;
            void replacing(const TextList&, int, const std::string&) override {}
            void inserting(const TextList&, int, const std::string&) override { ++inserted; }
            void removing(const TextList&, int) override {}
            void removingMarked(const TextList&, const std::vector<bool>&) override {}
            void clearing(const TextList&) override {}
        };
        Store one, many;
        Counting toldOne, toldMany;
        // Both stores go through the same filling and clearing, so any difference found later
        // comes from the way the new lines were added.
        for (Store* s : {&one, &many}) {
            for (int k = 0; k < before; ++k)
                s->addMethod(item("old" + std::to_string(k)), "old description");
            s->clearLists();
        }
        // The observers are attached after the preparation, so their counts cover only the lines
        // added below.
        one.itemList.setObserver(&toldOne);
        many.itemList.setObserver(&toldMany);
        std::vector<std::string> records, descriptions, links;
        for (int k = 0; k < added; ++k) {
            records.push_back(item("M" + std::to_string(k)));
            // Every odd item has an empty description. At index 1 this shows whether the empty
            // text really replaces an "old description" from before the clear.
            descriptions.push_back(k % 2 ? "" : "procedure " + std::to_string(k));
            links.push_back(makeLinkRecord("M" + std::to_string(k), "M0"));
            one.addMethod(records.back(), descriptions.back());
            one.addLoadedLink(links.back());
        }
        many.addMethods(records, descriptions);
        many.addLoadedLinks(links);
        QCOMPARE(many.itemList.lines(), one.itemList.lines());
        QCOMPARE(many.sizeList.lines(), one.sizeList.lines());
        QCOMPARE(many.longDescriptionList().lines(), one.longDescriptionList().lines());
        QCOMPARE(many.linkList.lines(), one.linkList.lines());
        QCOMPARE(many.linkSizeList.lines(), one.linkSizeList.lines());
        QCOMPARE(toldMany.inserted, toldOne.inserted);
        // Every line has a stamp of its own.
        for (int i = 1; i < many.itemList.count(); ++i)
            QVERIFY(many.itemList.stamp(i) > many.itemList.stamp(i - 1));
        // M1 sits at index 1 if at least two items were added: 3 added gives 1, none added gives
        // -1.
        QCOMPARE(many.lastItemIndexNamed("M1"), added > 1 ? 1 : -1);
        // The observers are declared after the stores and so are destroyed first; detaching them
        // here leaves no store pointing at a destroyed observer.
        many.itemList.setObserver(nullptr);
        one.itemList.setObserver(nullptr);
    }

    void linksKeepTheirBoxesInStep() {
        Store s;
        s.addLink(makeLinkRecord("A", "B"));
        // A loaded link comes with the line breaks around it, and its box starts as zeros in the
        // untagged form, while addLink starts with a tagged one.
        s.addLoadedLink("\r\n\t" + makeLinkRecord("B", "C") + "\r\n");
        s.addLink(makeLinkRecord("C", "A"));
        QCOMPARE(s.linkSizeList.line(0), "<X1>0</X1><Y1>0</Y1><X2>0</X2><Y2>0</Y2>");
        QCOMPARE(s.linkSizeList.line(1), "X1: 0 Y1: 0 X2: 0 Y2: 0");
        // Removing the middle link must take its box too, or the box of the link from C to A would
        // stay one index behind.
        s.removeLink(1);
        QCOMPARE(s.linkList.count(), 2);
        QCOMPARE(s.linkSizeList.count(), 2);
        QCOMPARE(s.linkList.line(1), makeLinkRecord("C", "A"));
        s.removeLink(7); // no such line: nothing happens
        s.removeMethod(-1);
        QCOMPARE(s.linkList.count(), 2);
    }

    void markModified() {
        State state;
        QVERIFY(state.isSaved);
        state.markModified();
        QVERIFY(!state.isSaved);
    }
};

VIRLO_TEST(StoreTest)
#include "store_test.moc"
