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
        QTest::newRow("undefined byte") << QByteArray("\x81") << QString(QChar(0x81));
    }
    void decodesToUtf8() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(decodeCp1252(bytes.toStdString())), text);
    }

    void charactersOutsideTheCodePageBecomeQuestionMarks() {
        bool lossy = false;
        QCOMPARE(encodeCp1252("a\xe2\x86\x92"
                              "b",
                              &lossy),
                 "a?b"); // an arrow
        QVERIFY(lossy);
        QVERIFY(fitsCp1252("\xc3\xa6\xe2\x82\xac")); // æ and € have bytes
        QVERIFY(!fitsCp1252("\xe2\x86\x92"));
        lossy = false;
        QCOMPARE(encodeCp1252("x\xff", &lossy), "x?"); // not UTF-8 at all
        QVERIFY(lossy);
    }
};

VIRLO_TEST(Cp1252Test)
#include "cp1252_test.moc"
