/*
 * Checks the conversion between single-byte Windows-1252 text and UTF-8 in both directions, in
 * memory and through files in temporary folders. Decoding must lose nothing, even for bytes the
 * code page leaves undefined, while encoding puts a question mark for what has no byte and reports
 * that through the lossy flag.
 */
#include <QTest>

#include "core/cp1252.h"
#include "core/textfile.h"
#include "support/testmain.h"

#include <QTemporaryDir>

using namespace virlo;

class Cp1252Test : public QObject {
    Q_OBJECT
private slots:
    void everyByteSurvivesReadAndWrite() {
        std::string all;
        // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
        // The zero byte is included, so the text must be handled by length.
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
        bool lossy = false;
        QCOMPARE(encodeCp1252(decodeCp1252(all), &lossy), all);
        QVERIFY(!lossy);

        QTemporaryDir dir;
        std::string path = dir.path().toStdString() + "/bytes.txt";
        QVERIFY(writeFileSafely(path, all));
        auto text = readTextFile(path);
        QVERIFY(text.has_value());
        QCOMPARE(encodeCp1252(*text), all);
    }

    void decodesToUtf8_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("abc") << "abc";
        QTest::newRow("norwegian letters") << QByteArray("\xe6\xf8\xe5\xc6\xd8\xc5") << "æøåÆØÅ";
        QTest::newRow("euro sign") << QByteArray("\x80") << "€";
        QTest::newRow("quotes and dashes") << QByteArray("\x93x\x94\x96\x97") << "“x”–—";
        // The code page has no character for 0x81, so it becomes the control character U+0081,
        // which can be turned back into the same byte.
        QTest::newRow("undefined byte") << QByteArray("\x81") << QString(QChar(0x81));
    }
    void decodesToUtf8() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(decodeCp1252(bytes.toStdString())), text);
    }

    // Plain text is copied in runs of eight bytes: a letter outside ASCII at any place around
    // a run's end, and a file longer than its size said or of no size, read as the bytes are.
    void lettersAnywhereInALongTextAndFilesOfAnyLength() {
        // Lengths 0 to 17 on both sides reach past two runs of eight, so the letter falls at every
        // offset within a run.
        for (size_t before = 0; before < 18; ++before)
            for (size_t after = 0; after < 18; ++after) {
                const std::string ascii(before, 'a'), tail(after, 'b');
                QCOMPARE(decodeCp1252(ascii + "\xe5" + tail), ascii + "\xc3\xa5" + tail);
                QCOMPARE(encodeCp1252(ascii + "\xc3\xa5" + tail), ascii + "\xe5" + tail);
            }
        QTemporaryDir dir;
        // An empty file, a single byte, a power of two and a larger odd size.
        for (size_t size : {size_t{0}, size_t{1}, size_t{65536}, size_t{200001}}) {
            const std::string path = dir.path().toStdString() + "/f" + std::to_string(size);
            const std::string bytes(size, 'x');
            QVERIFY(writeFileSafely(path, bytes));
            // A failed read becomes "?", which equals none of the four contents; an empty fallback
            // would hide a failure for size 0.
            QCOMPARE(readFileBytes(path).value_or("?"), bytes);
        }
    }

    void charactersOutsideTheCodePageBecomeQuestionMarks() {
        bool lossy = false;
        // The literal is split because the b would otherwise be read as a further hex digit of the
        // escape. The three bytes of the arrow give one question mark.
        QCOMPARE(encodeCp1252("a\xe2\x86\x92"
                              "b",
                              &lossy),
                 "a?b"); // an arrow
        QVERIFY(lossy);
        QVERIFY(fitsCp1252("\xc3\xa6\xe2\x82\xac")); // æ and € have bytes
        QVERIFY(!fitsCp1252("\xe2\x86\x92"));
        // The earlier call left the flag true, so it is cleared to show that this call sets it.
        lossy = false;
        QCOMPARE(encodeCp1252("x\xff", &lossy), "x?"); // not UTF-8 at all
        QVERIFY(lossy);
    }
};

VIRLO_TEST(Cp1252Test)
#include "cp1252_test.moc"
