#include <QTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <thread>

#include "platform/bucketgrid.h"
#include "platform/displaylist.h"
#include "platform/surface.h"
#include "support/fixedmetrics.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// Whether the line of op passes through the rectangle (clipped as Liang and Barsky do).
bool crosses(const DrawOp& op, const BoardRect& r) {
    double from = 0, to = 1;
    const double dx = double{op.x2} - op.x1, dy = double{op.y2} - op.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {op.x1 - double{r.left}, double{r.right} - op.x1, op.y1 - double{r.top},
                        double{r.bottom} - op.y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
        } else if (p[k] < 0) {
            from = std::max(from, q[k] / p[k]);
        } else {
            to = std::min(to, q[k] / p[k]);
        }
    }
    return from <= to;
}

// What the index answers by its definition: the operations not covered whose bounds, widened
// by margin, meet the area, and that are filed in a bucket the area meets or in none, or all
// that meet it when the area is too wide for the buckets.
std::vector<std::uint32_t> meetingByDefinition(const DisplayList& picture, const BoardRect& area,
                                               float margin) {
    const BoardRect wide{area.left - margin, area.top - margin, area.right + margin,
                         area.bottom + margin};
    std::set<std::uint64_t> asked;
    const bool looked =
        bucketgrid::forEachBucketMeeting(wide, [&](std::uint64_t key) { asked.insert(key); });
    std::vector<std::uint32_t> found;
    for (std::uint32_t k = 0; k < picture.opCount(); ++k) {
        const DrawOp op = picture.opAt(k);
        const BoardRect& b = op.bounds;
        const bool meets = !(b.right + margin < area.left || b.left - margin > area.right ||
                             b.bottom + margin < area.top || b.top - margin > area.bottom);
        if (picture.coveredAt(k) || !meets)
            continue;
        bool inAskedBucket = false;
        const bool filed = bucketgrid::forEachBucketOf(
            op, [&](std::uint64_t key) { inAskedBucket = inAskedBucket || asked.count(key) > 0; });
        if (!looked || !filed || inAskedBucket)
            found.push_back(k);
    }
    return found;
}

// The picture as a plain list: what it should hold after the same calls.
struct PlainPicture {
    std::vector<DrawOp> ops, previous;
    std::vector<std::pair<size_t, size_t>> lastLayer; // by key
    size_t previousTaken = 0;

    void clearKeepingPrevious() {
        previous = std::move(ops);
        ops.clear();
        previousTaken = 0;
        lastLayer.assign(lastLayer.size(), {0, 0});
    }
    void replay(size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            ops.push_back(previous[k]);
            ops.back().covered = false;
        }
        previousTaken = end;
    }
    void drawAgain(size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            ops.push_back(ops[k]);
            ops.back().covered = false;
        }
    }
    // A layer that hides the one drawn before for the same key.
    void layer(size_t key, size_t begin, size_t end) {
        if (key >= lastLayer.size())
            lastLayer.resize(key + 1, {0, 0});
        auto& [lastBegin, lastEnd] = lastLayer[key];
        if (begin != end && lastBegin != lastEnd)
            for (size_t k = lastBegin; k < lastEnd; ++k)
                ops[k].covered = true;
        if (begin != end)
            lastLayer[key] = {begin, end};
    }
};

QString differenceBetween(const DisplayList& picture, const PlainPicture& plain) {
    if (picture.opCount() != plain.ops.size())
        return QString("%1 operations against %2").arg(picture.opCount()).arg(plain.ops.size());
    for (size_t k = 0; k < plain.ops.size(); ++k) {
        const DrawOp a = picture.opAt(k);
        const DrawOp& b = plain.ops[k];
        // A circle of no number for a radius has none for its bounds either.
        auto equal = [](float u, float v) { return u == v || (std::isnan(u) && std::isnan(v)); };
        const bool same =
            a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && equal(a.x2, b.x2) && a.y2 == b.y2 &&
            a.pen == b.pen && a.fill == b.fill && a.font == b.font && a.text == b.text &&
            equal(a.bounds.left, b.bounds.left) && equal(a.bounds.top, b.bounds.top) &&
            equal(a.bounds.right, b.bounds.right) && equal(a.bounds.bottom, b.bounds.bottom);
        const DrawOpView view = picture.viewAt(k);
        if (!same || view.text != b.text || !(view.font == b.font) || view.kind != b.kind)
            return QString("operation %1 (%2)").arg(k).arg(QString::fromStdString(b.text));
        if (picture.coveredAt(k) != b.covered)
            return QString("operation %1 covered %2").arg(k).arg(b.covered);
    }
    return {};
}

// Whether two operations hold the same bits: a NaN and a negative zero are told apart from any
// other number.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameBits(const BoardRect& a, const BoardRect& b) {
    return sameBits(a.left, b.left) && sameBits(a.top, b.top) && sameBits(a.right, b.right) &&
           sameBits(a.bottom, b.bottom);
}

bool sameBits(const DrawOp& a, const DrawOp& b) {
    return a.kind == b.kind && sameBits(a.x1, b.x1) && sameBits(a.y1, b.y1) &&
           sameBits(a.x2, b.x2) && sameBits(a.y2, b.y2) && sameBits(a.bounds, b.bounds) &&
           a.pen == b.pen && a.fill == b.fill && a.font == b.font && a.text == b.text;
}

// Every way the picture gives an operation back, against the operations it should hold.
QString bitDifferenceBetween(const DisplayList& picture, const std::vector<DrawOp>& expected) {
    if (picture.opCount() != expected.size())
        return QString("%1 operations against %2").arg(picture.opCount()).arg(expected.size());
    const std::vector<DrawOp>& copies = picture.ops();
    for (size_t k = 0; k < expected.size(); ++k) {
        const DrawOp& op = expected[k];
        const DrawOpView view = picture.viewAt(k);
        const bool viewSame = view.kind == op.kind && sameBits(view.x1, op.x1) &&
                              sameBits(view.y1, op.y1) && sameBits(view.x2, op.x2) &&
                              sameBits(view.y2, op.y2) && sameBits(view.bounds, op.bounds) &&
                              view.text == op.text;
        if (!sameBits(picture.opAt(k), op) || !sameBits(copies[k], op) || !viewSame ||
            !sameBits(picture.boundsAt(k), op.bounds))
            return QString("operation %1").arg(k);
    }
    return {};
}

struct BoundsHeard : PictureObserver {
    std::vector<BoardRect> drawn;
    void surfaceCleared() override {}
    void surfaceDrawn(const BoardRect& bounds) override { drawn.push_back(bounds); }
};

DrawOp handMade(DrawKind kind, float x1, float y1, float x2, float y2, BoardRect bounds,
                std::string text = {}) {
    return {kind, false, x1, y1, x2, y2, Pen{}, Fill{}, Font{}, std::move(text), bounds};
}

} // namespace

Q_DECLARE_METATYPE(DrawOp)

class DisplayListTest : public QObject {
    Q_OBJECT
private slots:
    // Redraws that move some drawings back in, pass others over and draw new ones: the bucket
    // index, filed again once stale entries pile up, answers what a look at every operation
    // of the picture answers. Long lines across the board may be left out only where they
    // pass wide of the area.
    void replayedPicturesAreFoundAsTheyAreDrawn() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        DisplayList& picture = s.picture();
        auto draw = [&](int k, int round) {
            const float x = static_cast<float>((k * 37 + round * 11) % 900);
            const float y = static_cast<float>((k * 53) % 700);
            s.rectangle(x, y, x + 20 + k % 30, y + 12);
            if (k % 10 == 0)
                s.line(x, y, 900 - x, 700 - y); // across many buckets
            if (k % 10 == 5)
                s.line(x * 8, y, 9000 - x * 9, 7000 - y * 9); // across many coarse ones
        };
        for (int k = 0; k < 3000; ++k)
            draw(k, 0);
        int leftOut = 0, linesCrossing = 0;
        for (int round = 1; round <= 12; ++round) {
            const size_t previous = picture.opCount();
            picture.clearKeepingPrevious();
            // Every other stretch of 100 taken back, the rest drawn anew.
            for (size_t begin = 0; begin < previous; begin += 200) {
                QVERIFY(picture.replay(begin, std::min(previous, begin + 100)));
                for (int k = 0; k < 30; ++k)
                    draw(static_cast<int>(begin) + k, round);
            }
            QVERIFY(!picture.replay(0, 1)); // behind what was taken
            const auto& ops = picture.ops();
            for (const BoardRect& area :
                 {BoardRect{0, 0, 50, 50}, BoardRect{300, 200, 420, 330},
                  BoardRect{880, 690, 2000, 2000}, BoardRect{4000, 3000, 4100, 3050},
                  BoardRect{-500, 6900, 20000, 20000}}) {
                std::vector<std::uint32_t> found;
                picture.opsMeeting(area, 1, found);
                const BoardRect wide{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
                size_t next = 0;
                for (std::uint32_t k = 0; k < ops.size(); ++k) {
                    const bool listed = next < found.size() && found[next] == k;
                    next += listed ? 1 : 0;
                    const bool boundsMeet = ops[k].bounds.intersects(wide);
                    QVERIFY2(boundsMeet || !listed, "found, though its bounds lie elsewhere");
                    if (boundsMeet && !listed) {
                        QVERIFY2(ops[k].kind == DrawKind::Line && !crosses(ops[k], wide),
                                 "left out, though it meets the area");
                        ++leftOut;
                    } else if (listed && ops[k].kind == DrawKind::Line && crosses(ops[k], wide)) {
                        ++linesCrossing;
                    }
                }
                QCOMPARE(next, found.size());
            }
        }
        QVERIFY(leftOut > 0);
        QVERIFY(linesCrossing > 0);
    }

    // Random pictures redrawn again and again, with drawings moved back in, drawn twice, drawn
    // anew over the ones before, and passed over: the picture holds what a plain list of the
    // same operations holds, texts and looks included (also once the texts of the passed over
    // are thrown out), and the index answers every area and margin as its definition does,
    // whether it was filed in bulk, in parts on threads, bit by bit beside that, or anew once
    // stale.
    void randomPicturesHoldAndFindWhatWasDrawn_data() {
        QTest::addColumn<int>("drawings");
        QTest::addColumn<int>("rounds");
        QTest::newRow("a few, filed one by one") << 60 << 8;
        QTest::newRow("a board's worth, filed in bulk") << 7000 << 5;
    }
    void randomPicturesHoldAndFindWhatWasDrawn() {
        QFETCH(int, drawings);
        QFETCH(int, rounds);
        test::FixedMetrics metrics;
        Surface s(metrics);
        // Ten millimetres a board unit, so that long texts stay within a few buckets.
        s.setWidth(1000);
        s.setScale(100, 100);
        DisplayList& picture = s.picture();
        PlainPicture plain;
        std::mt19937 random(static_cast<unsigned>(drawings));
        auto coordinate = [&](int range) {
            return static_cast<float>(static_cast<int>(random() % static_cast<unsigned>(range)) -
                                      range / 8);
        };
        std::string words;
        for (int k = 0; k < 8; ++k)
            words += "Metode æøå pakke.modul.Klasse (int antall) ";
        auto draw = [&](int count) {
            for (int k = 0; k < count; ++k) {
                const size_t begin = picture.opCount();
                const float x = coordinate(20000), y = coordinate(12000);
                const bool layered = random() % 3 == 0;
                const auto key = static_cast<std::uint64_t>(random() % 50);
                if (layered)
                    picture.beginLayer(key);
                s.setPenWidth(1 + static_cast<int>(random() % 3));
                s.setPenColor(static_cast<std::int32_t>(random() % 4) * 0x330000);
                s.setFillPattern(static_cast<int>(random() % 8));
                s.setBold(random() % 2 == 0);
                s.setFontSize(random() % 2 == 0 ? 8.25f : 10);
                s.rectangle(x, y, x + 40 + coordinate(200), y + 30);
                s.setCurrentPosition(x + 2, y + 2);
                s.print(words.substr(0, 1 + random() % words.size()) + std::to_string(k));
                if (random() % 4 == 0)
                    s.line(x, y, x + coordinate(3000), y + coordinate(3000));
                if (random() % 50 == 0)
                    s.line(x, y, coordinate(20000) * 40, coordinate(12000) * 40);
                if (random() % 200 == 0)
                    s.circle(x, y, std::nanf(""));
                if (layered)
                    picture.endLayer(true);
                for (size_t n = plain.ops.size(); n < picture.opCount(); ++n)
                    plain.ops.push_back(picture.opAt(n));
                if (layered)
                    plain.layer(key, begin, picture.opCount());
                if (random() % 3 == 0) {
                    picture.drawAgain(begin, picture.opCount());
                    plain.drawAgain(begin, plain.ops.size());
                }
            }
        };
        auto compare = [&] {
            const QString difference = differenceBetween(picture, plain);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            std::vector<std::uint32_t> found;
            for (int q = 0; q < 8; ++q) {
                const float x = coordinate(22000), y = coordinate(14000);
                const float w =
                    q == 0 ? 300000 : static_cast<float>(random() % (q < 5 ? 300 : 5000));
                const BoardRect area{x, y, x + w, y + w * 0.6f};
                const float margin = static_cast<float>(random() % 4);
                picture.opsMeeting(area, margin, found);
                QVERIFY(found == meetingByDefinition(picture, area, margin));
            }
        };
        draw(drawings);
        compare();
        for (int round = 0; round < rounds; ++round) {
            const size_t previous = picture.opCount();
            picture.clearKeepingPrevious();
            plain.clearKeepingPrevious();
            // Stretches taken back, passed over, and new drawings between them.
            for (size_t begin = 0; begin < previous;) {
                const size_t length = 1 + random() % 400;
                const size_t end = std::min(previous, begin + length);
                if (random() % 3 != 0) {
                    QVERIFY(picture.replay(begin, end));
                    plain.replay(begin, end);
                }
                draw(static_cast<int>(random() % (round % 2 == 0 ? 4 : 100)));
                begin = end;
            }
            compare();
            // An edit: a few drawings added, the index asked again.
            draw(3);
            compare();
        }
    }

    // The bands of a saved picture ask from several threads at once, the first question after
    // a drawing files the index: every thread gets the answer one thread alone gets.
    void threadsAskingAtOnceGetOneAnswer() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        for (int k = 0; k < 40000; ++k) {
            const float x = static_cast<float>(k % 200) * 150, y = static_cast<float>(k / 200) * 90;
            s.rectangle(x, y, x + 120, y + 60);
            s.line(x, y, 30000 - x, y + 900);
        }
        const BoardRect area{1000, 1000, 2500, 1900};
        std::vector<std::vector<std::uint32_t>> found(6);
        {
            std::vector<std::jthread> threads;
            for (auto& answer : found)
                threads.emplace_back([&] { s.picture().opsMeeting(area, 2, answer); });
        }
        const std::vector<std::uint32_t> expected = meetingByDefinition(s.picture(), area, 2);
        QVERIFY(!expected.empty());
        for (const auto& answer : found)
            QVERIFY(answer == expected);
    }
    // Operations put together by hand, whose bounds are not what the surface would have made
    // of their points, come back bit for bit as appended, placed from a recording, drawn
    // again and moved back in by a redraw; a slot they leave takes no bounds of theirs to the
    // operation drawn in it next, and the index finds them by the bounds they were given.
    void opsOfAnyShapeComeBackAsAppended_data() {
        QTest::addColumn<DrawOp>("op");
        const float nan = std::nanf("");
        QTest::newRow("a text with a second point")
            << handMade(DrawKind::Text, 5, 6, 3, 4, {5, 6, 50, 16}, "Metode");
        QTest::newRow("a text whose bounds begin elsewhere")
            << handMade(DrawKind::Text, 5, 6, 0, 0, {4, 6, 50, 16}, "Metode");
        QTest::newRow("a text at a negative zero")
            << handMade(DrawKind::Text, 0, 6, 0, 0, {-0.0f, 6, 50, 16}, "Metode");
        QTest::newRow("a text as the surface draws it")
            << handMade(DrawKind::Text, 5, 6, 0, 0, {5, 6, 50, 16}, "Metode");
        QTest::newRow("a rectangle with wider bounds")
            << handMade(DrawKind::Rectangle, 0, 0, 10, 10, {-1, -1, 11, 11});
        QTest::newRow("a rectangle between zeros of both signs")
            << handMade(DrawKind::Rectangle, 0, 0, -0.0f, -0.0f, {-0.0f, -0.0f, 0, 0});
        QTest::newRow("a line of no bounds") << handMade(DrawKind::Line, 0, 0, 10, 10, {});
        QTest::newRow("a line from no number")
            << handMade(DrawKind::Line, nan, 2, 30, 40, {1, 2, 30, 40});
        QTest::newRow("a circle of no radius")
            << handMade(DrawKind::Circle, 1, 2, nan, 0, {nan, nan, nan, nan});
        QTest::newRow("a circle with its bounds turned round")
            << handMade(DrawKind::Circle, 100, 100, 5, 0, {105, 105, 95, 95});
    }
    void opsOfAnyShapeComeBackAsAppended() {
        QFETCH(DrawOp, op);
        DisplayList picture;
        BoundsHeard heard;
        picture.setObserver(&heard);
        picture.append(op);
        std::vector<DrawOp> recorded{op};
        picture.placeRecorded(recorded, 0, 1);
        picture.drawAgain(0, 2);
        QCOMPARE(heard.drawn.size(), size_t{4});
        for (const BoardRect& bounds : heard.drawn)
            QVERIFY(sameBits(bounds, op.bounds));
        std::vector<DrawOp> expected(4, op);
        QString difference = bitDifferenceBetween(picture, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // The first two passed over; what is drawn next takes their slots.
        picture.clearKeepingPrevious();
        QVERIFY(picture.replay(2, 4));
        const DrawOp plain =
            handMade(DrawKind::Rectangle, 200, 300, 220, 310, {200, 300, 220, 310});
        picture.append(plain);
        picture.append(plain);
        expected = {op, op, plain, plain};
        difference = bitDifferenceBetween(picture, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        std::vector<std::uint32_t> found;
        for (const BoardRect& area : {BoardRect{205, 305, 206, 306}, op.bounds}) {
            picture.opsMeeting(area, 0, found);
            QVERIFY(found == meetingByDefinition(picture, area, 0));
        }
        picture.setObserver(nullptr);
    }

    // Random redraws of operations of every shape, by hand and by the surface, with long texts
    // that pile up until those passed over are thrown out: every operation comes back as it
    // was appended, and the index answers as its definition does.
    void opsOfAnyShapeSurviveRedraws() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        DisplayList& picture = s.picture();
        std::vector<DrawOp> expected, previous;
        std::mt19937 random(11);
        auto number = [&]() -> float {
            switch (random() % 12) {
            case 0:
                return std::nanf("");
            case 1:
                return -0.0f;
            case 2:
                return 0.0f;
            case 3:
                return std::numeric_limits<float>::infinity();
            default:
                return static_cast<float>(static_cast<int>(random() % 6000) - 3000) / 4;
            }
        };
        const std::string letters(3000, 'x');
        auto draw = [&](int count) {
            for (int k = 0; k < count; ++k) {
                const size_t before = picture.opCount();
                if (random() % 2 == 0) {
                    const float x = static_cast<float>(random() % 4000), y = x / 2;
                    s.rectangle(x, y, x + 90, y + 40);
                    s.setCurrentPosition(x + 2, y + 2);
                    s.print(letters.substr(0, 1 + random() % letters.size()));
                    s.circle(x, y, number());
                } else {
                    const auto kind = static_cast<DrawKind>(random() % 4);
                    DrawOp op = handMade(kind, number(), number(), number(), number(),
                                         {number(), number(), number(), number()});
                    if (kind == DrawKind::Text)
                        op.text = letters.substr(0, random() % letters.size());
                    if (random() % 2 == 0) {
                        picture.append(op);
                    } else {
                        std::vector<DrawOp> recorded{op, op};
                        picture.placeRecorded(recorded, 1, 2);
                    }
                }
                for (size_t n = expected.size(); n < picture.opCount(); ++n)
                    expected.push_back(picture.opAt(n));
                if (random() % 4 == 0) {
                    picture.drawAgain(before, picture.opCount());
                    for (size_t n = before, end = expected.size(); n < end; ++n)
                        expected.push_back(expected[n]);
                }
            }
        };
        auto compare = [&] {
            const QString difference = bitDifferenceBetween(picture, expected);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            std::vector<std::uint32_t> found;
            for (const BoardRect& area : {BoardRect{0, 0, 300, 300}, BoardRect{-800, -800, 0, 0},
                                          BoardRect{1000, 500, 5000, 2500}}) {
                picture.opsMeeting(area, 1, found);
                QVERIFY(found == meetingByDefinition(picture, area, 1));
            }
        };
        draw(1500);
        compare();
        for (int round = 0; round < 6; ++round) {
            previous = std::move(expected);
            expected.clear();
            picture.clearKeepingPrevious();
            for (size_t begin = 0; begin < previous.size();) {
                const size_t end = std::min(previous.size(), begin + 1 + random() % 300);
                if (random() % 3 == 0) {
                    QVERIFY(picture.replay(begin, end));
                    expected.insert(expected.end(), previous.begin() + static_cast<long>(begin),
                                    previous.begin() + static_cast<long>(end));
                }
                draw(static_cast<int>(random() % 40));
                begin = end;
            }
            compare();
        }
    }
    // Texts short and long, some longer than the picture keeps side by side, read back whole
    // after the picture is cleared and drawn again in the room it kept, and after those
    // passed over are thrown out.
    void textsOfAnyLengthReadBackWhole() {
        test::FixedMetrics metrics;
        Surface s(metrics);
        DisplayList& picture = s.picture();
        const size_t megabyte = size_t{1} << 20;
        std::vector<std::string> texts;
        for (const size_t length : {size_t{1}, megabyte - 1, size_t{2}, megabyte, megabyte + 1,
                                    size_t{7}, 3 * megabyte, megabyte / 2, megabyte / 2 + 1})
            texts.push_back(std::string(length, static_cast<char>('a' + texts.size())));
        auto drawAll = [&] {
            for (const std::string& text : texts) {
                s.setCurrentPosition(0, 0);
                s.print(text);
            }
        };
        auto readsBack = [&](size_t first, size_t count) {
            if (picture.opCount() != count)
                return false;
            for (size_t k = 0; k < count; ++k)
                if (picture.viewAt(k).text != texts[(first + k) % texts.size()])
                    return false;
            return true;
        };
        drawAll();
        QVERIFY(readsBack(0, texts.size()));
        picture.clear();
        drawAll();
        drawAll();
        QVERIFY(readsBack(0, 2 * texts.size()));
        // The first drawing passed over: its texts are thrown out, the second's kept.
        picture.clearKeepingPrevious();
        QVERIFY(picture.replay(texts.size() + 3, 2 * texts.size()));
        QVERIFY(readsBack(3, texts.size() - 3));
    }
};

VIRLO_TEST(DisplayListTest)
#include "displaylist_test.moc"
