#include <QTest>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/chunkedwork.h"
#include "support/testmain.h"

using namespace virlo;

class ChunkedWorkTest : public QObject {
    Q_OBJECT
private slots:
    // Every chunk is done once, and is done when waited for, whatever the number of threads;
    // no thread begins a chunk more than the lead past the one waited for.
    void chunksAreDoneOnceAndNoFurtherAheadThanTheLead_data() {
        QTest::addColumn<unsigned>("threads");
        QTest::newRow("the waiting thread alone") << 0u;
        QTest::newRow("one more") << 1u;
        QTest::newRow("more threads than chunks") << 40u;
    }
    void chunksAreDoneOnceAndNoFurtherAheadThanTheLead() {
        QFETCH(unsigned, threads);
        constexpr size_t kChunks = 30, kLead = 3;
        std::vector<std::atomic<int>> runs(kChunks);
        std::atomic<size_t> waited{0};
        std::atomic<bool> tooFarAhead{false};
        std::atomic<int> leavers{0};
        {
            ChunkedWork work(
                kChunks, threads, kLead,
                [&](unsigned worker, size_t chunk) {
                    if (worker != 0 && chunk >= waited.load() + kLead)
                        tooFarAhead = true;
                    ++runs[chunk];
                },
                [&](unsigned) { ++leavers; });
            for (size_t c = 0; c < kChunks; ++c) {
                waited = c;
                work.waitFor(c);
                QCOMPARE(runs[c].load(), 1);
            }
        }
        for (const auto& r : runs)
            QCOMPARE(r.load(), 1);
        QVERIFY(!tooFarAhead);
        QCOMPARE(leavers.load(), static_cast<int>(threads));
    }

    // What a chunk's work throws on another thread comes out of waiting for that chunk.
    void aFailureComesOutWhereItsChunkIsWaitedFor() {
        ChunkedWork work(8, 2, 8, [](unsigned, size_t chunk) {
            if (chunk == 5)
                throw std::runtime_error("chunk 5");
        });
        work.waitFor(4);
        bool thrown = false;
        try {
            work.waitFor(5);
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
    }

    // A process held to fewer processors than the machine has runs no more threads than that.
    void threadsFollowTheProcessorsThisProcessMayUse() {
        cpu_set_t all;
        QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
        QVERIFY(processorsToUse() >= 1);
        QVERIFY(processorsToUse() <= std::max(1u, std::thread::hardware_concurrency()));
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
        const unsigned pinned = processorsToUse();
        sched_setaffinity(0, sizeof all, &all);
        QCOMPARE(pinned, 1u);
    }

    // Left before every chunk was waited for, the work stops without waiting for the rest.
    void leftEarlyItStops() {
        std::atomic<int> done{0};
        {
            ChunkedWork work(1000, 4, 2, [&](unsigned, size_t) { ++done; });
            work.waitFor(0);
        }
        QVERIFY(done.load() < 1000);
    }
};

VIRLO_TEST(ChunkedWorkTest)
#include "chunkedwork_test.moc"
