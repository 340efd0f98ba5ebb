/*
 * Pins down how numbers become text, how text becomes numbers again, and how doubles are rounded
 * to 16 bits. Most slots come in pairs: the one ending in _data fills a table, and Qt Test runs
 * its partner once for each row, fetching the columns by name. The round-trip test has no table
 * and joins both directions, writing a float and reading it back within a tolerance.
 */
#include <QTest>
#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "support/testmain.h"

using namespace virlo;

class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    void integerText_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // A number that is not negative gets a blank where the minus sign would stand: 25 gives "
        // 25", -10 gives "-10".
        QTest::newRow("25") << 25 << " 25";
        QTest::newRow("zero") << 0 << " 0";
        QTest::newRow("negative") << -10 << "-10";
        QTest::newRow("white") << 16777215 << " 16777215";
        QTest::newRow("-3") << -3 << "-3";
    }
    void integerText() {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(numberText(value)), text);
    }

    void floatText_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 25.0f << " 25";
        QTest::newRow("half") << 12.5f << " 12.5";
        // No zero is written before the point, with or without a sign.
        QTest::newRow("below one") << 0.5f << " .5";
        QTest::newRow("negative below one") << -0.25f << "-.25";
        QTest::newRow("zero") << 0.0f << " 0";
        QTest::newRow("negative zero") << -0.0f << " 0";
        QTest::newRow("shortest round trip") << 0.1f << " .1";
        QTest::newRow("seven digits") << 1234567.0f << " 1234567";
        QTest::newRow("tenth of a drop") << 10.5f << " 10.5";
        QTest::newRow("no round trip in 7 digits") << (1.0f / 3.0f) << " .3333333";
        // Eight digits are one more than a float's text holds, so the value is rounded to seven
        // and takes an exponent; the int overload writes the same number in full.
        QTest::newRow("large uses exponent") << 16777215.0f << " 1.677722E+07";
    }
    void floatText() {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(numberText(value)), text);
    }

    void doubleText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("171.5") << 171.5 << " 171.5";
        QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << " .3";
        QTest::newRow("whole") << 171.0 << " 171";
        // 50.1f is really about 50.0999984741211, and widening keeps that error; the sum is then
        // written with 15 significant digits.
        QTest::newRow("float widened") << static_cast<double>(50.1f) + 121 << " 171.099998474121";
    }
    void doubleText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(numberText(value)), text);
    }

    void numberValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "25" << 25.0;
        QTest::newRow("leading space") << " 25" << 25.0;
        QTest::newRow("point five") << " .5" << 0.5;
        QTest::newRow("comma stops") << "2,5" << 2.0;
        QTest::newRow("letters stop") << "12abc" << 12.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("negative") << "-10" << -10.0;
        // Blanks, tabs and line feeds are passed over even between digits, so this reads as 1234,
        // whereas the carriage return further down ends the number before it begins.
        QTest::newRow("blanks inside") << " 1 2\t3\n4" << 1234.0;
        QTest::newRow("exponent") << " 1.677722E+07" << 16777220.0;
        QTest::newRow("lower exponent") << "2e3" << 2000.0;
        QTest::newRow("dangling exponent") << "5E" << 5.0;
        // The sign bit is compared too, so a lone minus must give plain zero, not negative zero.
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("trailing point") << "7." << 7.0;
        QTest::newRow("carriage return stops") << "\r5" << 0.0;
        // Too small for a double is zero with its sign; only too large saturates.
        QTest::newRow("underflow") << "1E-400" << 0.0;
        QTest::newRow("negative underflow") << "-1E-400" << -0.0;
        QTest::newRow("underflow written long") << " .00001e-399" << 0.0;
        QTest::newRow("overflow") << "1E+400" << std::numeric_limits<double>::max();
        QTest::newRow("negative overflow") << "-1E+400" << -std::numeric_limits<double>::max();
        QTest::newRow("overflow by its digits")
            << ("1" + std::string(400, '0')).c_str() << std::numeric_limits<double>::max();
    }
    void numberValue() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The qualifier is needed: inside the class the slot of the same name hides the free
        // function.
        const double read = virlo::numberValue(text.toStdString());
        QCOMPARE(read, value);
        // -0.0 and 0.0 compare equal, so the sign of an underflow needs a check of its own.
        QCOMPARE(std::signbit(read), std::signbit(value));
    }

    // Positions and widths beyond the float range saturate, so every size made from them
    // stays finite.
    void floatsSaturate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        const float max = std::numeric_limits<float>::max();
        QTest::newRow("1E+308") << "1E+308" << max;
        // This fits a double but not a float, whose largest value is about 3.4E+38, so the limit
        // is applied on narrowing.
        QTest::newRow("-1E+39") << "-1E+39" << -max;
        QTest::newRow("beyond a double") << "1E+400" << max;
        QTest::newRow("tiny") << "1E-50" << 0.0f;
        QTest::newRow("in range") << " 120.5" << 120.5f;
    }
    void floatsSaturate() {
        QFETCH(QString, text);
        QFETCH(float, value);
        QCOMPARE(numberFloat(text.toStdString()), value);
    }

    void textsReadBack() {
        for (float f : {0.5f, 10.5f, -3.25f, 1.0f / 3.0f, 123.456f, 16777215.0f, 1e-6f, 3e9f}) {
            float back = static_cast<float>(virlo::numberValue(numberText(f)));
            // The tolerance is relative because the text keeps about seven digits: 16777215 comes
            // back as 16777220, off by 5 where about 16.8 is allowed.
            QVERIFY2(std::fabs(back - f) <= std::fabs(f) * 1e-6f, numberText(f).c_str());
        }
    }

    void halfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        // Ties go to the even neighbour, so 6.5 falls to 6 while 7.5 rises to 8.
        QTest::newRow("6.5") << 6.5 << 6;
        QTest::newRow("7.5") << 7.5 << 8;
        QTest::newRow("-3.5") << -3.5 << -4;
        QTest::newRow("2.5") << 2.5 << 2;
        // Values above the 16-bit range stop at its upper end and do not wrap round.
        QTest::newRow("too large") << 1e9 << 32767;
    }
    void halfToEven() {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(static_cast<int>(roundToInt16(value)), rounded);
    }
};

VIRLO_TEST(NumbersTest)
#include "numbers_test.moc"
