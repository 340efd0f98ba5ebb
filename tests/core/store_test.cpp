#include <QTest>

#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/store.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

std::string item(const std::string& name, int x = 0, int y = 0) {
    return makeItemRecord({numberText(x), numberText(y), name, "", numberText(kWhite), " 0"});
}

// The store's own sequence for adding a method.
void addMethod(Store& store, const std::string& record, const std::string& longDescription) {
    store.itemList.append(record);
    store.setLongDescription(store.itemList.count() - 1, longDescription);
    store.sizeList.append(std::string(kPlainBoxPlaceholder));
}

void removeMethod(Store& store, int i) {
    store.itemList.remove(i);
    store.sizeList.remove(i);
    store.removeLongDescription(i);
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
        QCOMPARE(s.getLongDescription(0), "");
        QCOMPARE(s.getLongDescription(32000), "");
        QVERIFY(t.app->state.isSaved);
        QCOMPARE(t.app->state.selectedCell, -1);
        QCOMPARE(t.app->state.selectedLink, -1);
    }

    void itemRecordLayout() {
        std::string record = makeItemRecord(
            {numberText(120), numberText(80), "Alpha", "Beta", numberText(kWhite), numberText(0)});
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
        addMethod(s, item("Alpha"), "procedure");
        QCOMPARE(s.itemList.line(0), item("Alpha"));
        QCOMPARE(s.sizeList.line(0), "X1: 0 Y1: 0 X2: 0 Y2: 0");
        QCOMPARE(s.getLongDescription(0), "procedure");
    }

    void removingMovesLaterLongDescriptionsDown() {
        Store s;
        addMethod(s, item("A"), "a");
        addMethod(s, item("B"), "b");
        addMethod(s, item("C"), "c");
        removeMethod(s, 1);
        QCOMPARE(s.itemList.count(), 2);
        QCOMPARE(s.sizeList.count(), 2);
        QCOMPARE(getTagValue(s.itemList.line(1), "methodName"), "C");
        QCOMPARE(s.getLongDescription(1), "c");
        QCOMPARE(getTagValue(s, s.itemList.line(1), "longDescription"), "c");
        QCOMPARE(getTagValue(s, s.itemList.line(0), "longDescription"), "a");
        // Removing the last one and adding again starts the new slot afresh.
        removeMethod(s, 1);
        addMethod(s, item("D"), "");
        QCOMPARE(s.getLongDescription(1), "");
    }

    void readingOutsideAListGivesTheEmptyText() {
        Store s;
        addMethod(s, item("A"), "a");
        QCOMPARE(s.itemList.line(-1), "");
        QCOMPARE(s.itemList.line(1), "");
        QCOMPARE(getTagValue(s, s.itemList.line(-1), "methodName"), "");
        QCOMPARE(getTagValue(s, s.itemList.line(-1), "longDescription"), "");
        s.itemList.remove(5); // nothing there: nothing happens
        QCOMPARE(s.itemList.count(), 1);
    }

    void lastItemNamedFollowsTheList() {
        Store s;
        addMethod(s, item("A"), "");
        addMethod(s, item("B"), "");
        addMethod(s, item("A"), "");
        QCOMPARE(s.lastItemIndexNamed("A"), 2);
        QCOMPARE(s.lastItemIndexNamed("B"), 1);
        QCOMPARE(s.lastItemIndexNamed("a"), -1);
        s.itemList.replace(2, item("Z"));
        QCOMPARE(s.lastItemIndexNamed("A"), 0);
        removeMethod(s, 0);
        QCOMPARE(s.lastItemIndexNamed("A"), -1);
        QCOMPARE(s.lastItemIndexNamed("B"), 0);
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
