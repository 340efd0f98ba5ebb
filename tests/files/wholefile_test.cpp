#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "core/cp1252.h"
#include "core/textfile.h"
#include "files/wholefile.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

constexpr size_t kMiB = size_t{1} << 20;

std::string randomBytes(size_t size, bool asciiOnly, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(asciiOnly ? random() % 0x80 : random() % 0x100);
    return bytes;
}

TextBuffer bufferOf(const std::string& bytes) {
    TextBuffer buffer(bytes.size());
    bytes.copy(buffer.data(), bytes.size());
    return buffer;
}

} // namespace

class WholeFileTest : public QObject {
    Q_OBJECT
private slots:
    // Pieces of the text decoded on threads join into what one decoding gives, also where a
    // character of two or three bytes ends a piece.
    void decodingOnThreadsEqualsOneDecoding_data() {
        QTest::addColumn<qulonglong>("size");
        QTest::addColumn<bool>("asciiOnly");
        QTest::newRow("empty") << qulonglong{0} << false;
        QTest::newRow("short") << qulonglong{100} << false;
        QTest::newRow("several pieces") << qulonglong{3 * kMiB + 17} << false;
        QTest::newRow("ASCII, taken over") << qulonglong{2 * kMiB + 1} << true;
    }
    void decodingOnThreadsEqualsOneDecoding() {
        QFETCH(qulonglong, size);
        QFETCH(bool, asciiOnly);
        const std::string bytes = randomBytes(size, asciiOnly, 7);
        const TextBuffer text = decodeCp1252OnThreads(bufferOf(bytes));
        QVERIFY(text.view() == decodeCp1252(bytes));
    }

    // Read on threads, a file of any size gives the bytes one read gives.
    void readingOnThreadsGivesTheFile_data() {
        QTest::addColumn<qulonglong>("size");
        for (size_t size : {size_t{0}, size_t{1}, kMiB - 1, kMiB, kMiB + 1, 5 * kMiB / 2})
            QTest::addRow("%zu bytes", size) << qulonglong{size};
    }
    void readingOnThreadsGivesTheFile() {
        QFETCH(qulonglong, size);
        QTemporaryDir folder;
        const std::string path = folder.filePath("plan.vlp").toStdString();
        const std::string bytes = randomBytes(size, false, 11);
        QVERIFY(writeFileSafely(path, bytes));
        const std::optional<TextBuffer> read = readFileOnThreads(path, nullptr);
        QVERIFY(read);
        QVERIFY(read->view() == bytes);
    }

    // What cannot be read is refused with the reason a plain read gives.
    void unreadableFilesAreRefusedAlike() {
        QTemporaryDir folder;
        for (const std::string& path :
             {folder.filePath("missing.vlp").toStdString(), folder.path().toStdString()}) {
            std::string reason, plainReason;
            QVERIFY(!readFileOnThreads(path, &reason));
            QVERIFY(!readFileBytes(path, &plainReason));
            QCOMPARE(reason, plainReason);
            QVERIFY(!reason.empty());
        }
    }
};

VIRLO_TEST(WholeFileTest)
#include "wholefile_test.moc"
