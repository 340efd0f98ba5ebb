#include <QTest>

#include <string>
#include <thread>
#include <vector>

#include "board/celllayout.h"
#include "board/redraw/keptlayouts.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// A layout that tells k from every other: k lines of the name and k % 3 of the description.
CellLayout layoutFor(int k) {
    std::vector<TextLine> name, description;
    std::vector<float> nameWidths, descriptionWidths;
    for (int n = 0; n <= k % 5; ++n) {
        name.push_back({static_cast<size_t>(n), static_cast<size_t>(n + k)});
        nameWidths.push_back(static_cast<float>(k) + 0.5f * static_cast<float>(n));
    }
    for (int n = 0; n < k % 3; ++n) {
        description.push_back({static_cast<size_t>(k), static_cast<size_t>(k + n)});
        descriptionWidths.push_back(-static_cast<float>(n));
    }
    return *CellLayout::of(static_cast<float>(k), name, nameWidths, description, descriptionWidths);
}

bool sameLines(std::span<const PrintedLine> a, std::span<const PrintedLine> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.begin == y.begin && x.end == y.end && x.width == y.width;
    });
}

bool isLayoutFor(const CellLayout* layout, int k) {
    const CellLayout expected = layoutFor(k);
    return layout && layout->nameWidth() == expected.nameWidth() &&
           sameLines(layout->nameLines(), expected.nameLines()) &&
           sameLines(layout->descriptionLines(), expected.descriptionLines());
}

// The texts of layout k: some empty, some sharing their joined texts with a neighbour, and
// every hundredth longer than a block of texts holds in a quarter.
std::string nameOf(int k) {
    if (k % 7 == 0)
        return "";
    return k % 100 == 1 ? std::string(20000, 'n') + std::to_string(k) : "m" + std::to_string(k);
}
std::string descriptionOf(int k) {
    return k % 2 ? std::to_string(k) + " gjør noe" : "";
}

LayoutContext contextAt(float zoom) {
    LayoutContext context;
    context.fontName = "Sans";
    context.nameFontSize = 10 * zoom;
    return context;
}

} // namespace

class KeptLayoutsTest : public QObject {
    Q_OBJECT
private slots:
    void layoutsPackTheirLinesAndCopyThem() {
        const CellLayout layout = layoutFor(9);
        QCOMPARE(layout.nameLines().size(), size_t{5});
        QCOMPARE(layout.descriptionLines().size(), size_t{0});
        QCOMPARE(layout.nameLines()[4].width, 11.0f);
        CellLayout copy = layout;
        QVERIFY(isLayoutFor(&copy, 9));
        copy = layoutFor(4);
        QVERIFY(isLayoutFor(&copy, 4));
        QVERIFY(isLayoutFor(&layout, 9));
        QVERIFY(CellLayout().nameLines().empty() && CellLayout().descriptionLines().empty());
        // Ranges past what 32 bits hold keep no layout.
        const std::vector<TextLine> far{{0, size_t{1} << 33}};
        const std::vector<float> width{1};
        QVERIFY(!CellLayout::of(1, far, width, {}, {}));
        QVERIFY(!CellLayout::of(1, {}, {}, far, width));
    }

    // Many layouts, with texts that split one joined string differently, and long ones: each is
    // found by both its texts, stays where it is as others are kept, and a new context makes all
    // stale until they are kept again.
    void manyLayoutsAreFoundByBothTexts() {
        CellLayouts kept;
        const LayoutContext one = contextAt(1), two = contextAt(2);
        kept.useContext(one);
        const int count = 5000;
        const CellLayout* first = &kept.keep(nameOf(1), descriptionOf(1), layoutFor(1));
        for (int k = 2; k < count; ++k)
            kept.keep(nameOf(k), descriptionOf(k), layoutFor(k));
        kept.keep("ab", "c", layoutFor(1));
        kept.keep("a", "bc", layoutFor(2));
        QCOMPARE(kept.find(one, nameOf(1), descriptionOf(1)), first);
        for (int k = 1; k < count; ++k)
            if (nameOf(k) != "" || descriptionOf(k) != "")
                QVERIFY2(isLayoutFor(kept.find(one, nameOf(k), descriptionOf(k)), k),
                         std::to_string(k).c_str());
        QVERIFY(isLayoutFor(kept.lookUp("ab", "c"), 1));
        QVERIFY(isLayoutFor(kept.lookUp("a", "bc"), 2));
        QVERIFY(!kept.lookUp("abc", ""));
        QVERIFY(!kept.lookUp("m1", "1 gjør no"));
        const size_t all = kept.size();

        QVERIFY(!kept.find(two, nameOf(3), descriptionOf(3)));
        QCOMPARE(kept.size(), size_t{0});
        kept.dropStaleLayouts();
        kept.keep(nameOf(3), descriptionOf(3), layoutFor(30));
        QCOMPARE(kept.size(), size_t{1});
        QVERIFY(isLayoutFor(kept.lookUp(nameOf(3), descriptionOf(3)), 30));
        QVERIFY(!kept.lookUp(nameOf(5), descriptionOf(5)));
        // Back in the first context, nothing measured at the second counts.
        QVERIFY(!kept.find(one, nameOf(3), descriptionOf(3)));
        for (int k = 1; k < count; ++k)
            kept.keep(nameOf(k), descriptionOf(k), layoutFor(k + 1));
        QVERIFY(isLayoutFor(kept.lookUp(nameOf(11), descriptionOf(11)), 12));
        QCOMPARE(kept.size(), all - 2);
        kept.clear();
        QVERIFY(!kept.find(one, nameOf(11), descriptionOf(11)));
    }

    // Pruning keeps what was used since the last pruning, with its texts, and no more.
    void pruningKeepsTheLayoutsUsed() {
        CellLayouts kept;
        const LayoutContext one = contextAt(1);
        kept.useContext(one);
        for (int k = 0; k < 3000; ++k)
            kept.keep(std::to_string(k) + nameOf(k), descriptionOf(k), layoutFor(k));
        kept.prune(2000); // few enough: nothing goes
        kept.prune(10);   // all were used, by being kept
        QCOMPARE(kept.size(), size_t{3000});
        for (int k : {1, 7, 101, 2999})
            QVERIFY(kept.lookUp(std::to_string(k) + nameOf(k), descriptionOf(k)));
        kept.prune(10);
        QCOMPARE(kept.size(), size_t{4});
        for (int k : {1, 7, 101, 2999})
            QVERIFY(
                isLayoutFor(kept.find(one, std::to_string(k) + nameOf(k), descriptionOf(k)), k));
        QVERIFY(!kept.lookUp(std::to_string(2) + nameOf(2), descriptionOf(2)));
        kept.keep("ny", "", layoutFor(8));
        QVERIFY(isLayoutFor(kept.lookUp("ny", ""), 8));
        QCOMPARE(kept.size(), size_t{5});
    }

    // Threads look layouts up at once while one lets go of the stale ones.
    void threadsLookUpWhileStaleLayoutsGo() {
        CellLayouts kept;
        const int count = 20000;
        kept.useContext(contextAt(1));
        for (int k = 0; k < count; k += 2)
            kept.keep(nameOf(k), descriptionOf(k), layoutFor(k));
        kept.useContext(contextAt(2));
        for (int k = 1; k < count; k += 2)
            kept.keep(nameOf(k), descriptionOf(k), layoutFor(k));
        std::vector<int> wrong(4);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int k = t; k < count; ++k) {
                    const CellLayout* found = kept.lookUp(nameOf(k), descriptionOf(k));
                    if (k % 2 ? !isLayoutFor(found, k) : found != nullptr)
                        ++wrong[static_cast<size_t>(t)];
                }
            });
        kept.dropStaleLayouts();
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(wrong, std::vector<int>(4));
        QCOMPARE(kept.size(), size_t{count / 2});
    }
};

VIRLO_TEST(KeptLayoutsTest)
#include "keptlayouts_test.moc"
