/*
 * Checks how the text between an opening and a closing tag is read and replaced, first on bare
 * record strings and then through a Store. The two table-driven slots take their rows from the
 * function of the same name ending in _data, which Qt Test runs first, and convert each column to
 * std::string for the call. The last two slots build a fresh Store and show that longDescription
 * is looked up by matching the record's text against the lines of itemList: the index of the match
 * picks the slot, and a text that matches no line is searched like a bare record.
 */
#include <QTest>

#include "core/codec.h"
#include "core/store.h"
#include "support/testmain.h"

using namespace virlo;

class CodecTest : public QObject {
    Q_OBJECT
private slots:
    void getTagValue_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty record") << ""
                                      << "methodName"
                                      << "";
        QTest::newRow("empty value") << "<methodName></methodName>"
                                     << "methodName"
                                     << "";
        QTest::newRow("one character") << "<methodName>x</methodName>"
                                       << "methodName"
                                       << "x";
        QTest::newRow("first occurrence wins") << "<X1>1</X1><X1>2</X1>"
                                               << "X1"
                                               << "1";
        // The first closing tag of the whole record counts, not the first one after the opening
        // tag. Here it stands at position 0, before the opening tag, so the result is empty; a
        // search that started behind the opening tag would give 5.
        QTest::newRow("closing tag before the value") << "</X1><X1>5</X1>"
                                                      << "X1"
                                                      << "";
        // The value ends at the nearest closing tag, so "b" and the second closing tag are left
        // out.
        QTest::newRow("value holding its own closing tag")
            << "<methodName>a</methodName>b</methodName>"
            << "methodName"
            << "a";
        QTest::newRow("case-sensitive tag") << "<X1>5</X1>"
                                            << "x1"
                                            << "";
        // The bare text X1 is present, but only the name inside angle brackets counts as a tag.
        QTest::newRow("placeholder box has no tags") << "X1: 0 Y1: 0 X2: 0 Y2: 0"
                                                     << "X1"
                                                     << "";
        QTest::newRow("missing closing tag") << "<X1>5"
                                             << "X1"
                                             << "";
        // The value comes back as the characters stand: the entity is not decoded and the unclosed
        // inner tag is no obstacle.
        QTest::newRow("raw markup kept") << "<a><b>&amp;</a>"
                                         << "a"
                                         << "<b>&amp;";
        QTest::newRow("line breaks kept") << "<d>one\r\ntwo</d>"
                                          << "d"
                                          << "one\r\ntwo";
        // Without a Store argument longDescription is a tag like the others, read from the record.
        QTest::newRow("no route without store") << "<longDescription>own</longDescription>"
                                                << "longDescription"
                                                << "own";
    }
    void getTagValue() {
        QFETCH(QString, record);
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        QCOMPARE(
            QString::fromStdString(virlo::getTagValue(record.toStdString(), tag.toStdString())),
            expected);
    }

    // Each expected text is the whole record after the change, so a row also proves that
    // everything outside the value is untouched.
    void setTagValue_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of two") << "<X1>1</X1><X1>2</X1>"
                                      << "X1"
                                      << "9"
                                      << "<X1>9</X1><X1>2</X1>";
        // Only "123" goes; both tags stay, so the field can be filled again later, and the line
        // break and tab after it survive.
        QTest::newRow("empty value keeps the rest") << "<X1>123</X1>\r\n\t<Y1>4</Y1>"
                                                    << "X1"
                                                    << ""
                                                    << "<X1></X1>\r\n\t<Y1>4</Y1>";
        QTest::newRow("longer value") << "<a>1</a>"
                                      << "a"
                                      << "12345"
                                      << "<a>12345</a>";
        // Setting a value never creates a field: without the tag pair there is nowhere to put it,
        // and the record comes back as it was.
        QTest::newRow("empty record stays empty") << ""
                                                  << "a"
                                                  << "x"
                                                  << "";
        QTest::newRow("missing field: unchanged") << "<b>1</b>"
                                                  << "a"
                                                  << "x"
                                                  << "<b>1</b>";
        // The same order rule as in reading: a field that reads as empty for this reason is not
        // written either.
        QTest::newRow("closing tag first: unchanged") << "</a><a>5</a>"
                                                      << "a"
                                                      << "x"
                                                      << "</a><a>5</a>";
    }
    void setTagValue() {
        QFETCH(QString, record);
        QFETCH(QString, tag);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(virlo::setTagValue(record.toStdString(), tag.toStdString(),
                                                           value.toStdString())),
                 expected);
    }

    void longDescriptionRoutesToTheSlotOfTheFirstIdenticalLine() {
        Store store;
        store.itemList.append("<methodName>A</methodName>");
        store.itemList.append("<methodName>B</methodName>");
        store.itemList.append("<methodName>A</methodName>");
        store.itemList.append("<methodName>C</methodName>");
        // Each slot gets a text with its own number, so the value read tells which index was
        // chosen.
        for (int i = 0; i < 4; ++i)
            store.setLongDescription(i, "slot " + std::to_string(i));

        QCOMPARE(virlo::getTagValue(store, store.itemList.line(3), "longDescription"), "slot 3");
        // Both identical lines read and write the first one's slot.
        QCOMPARE(virlo::getTagValue(store, store.itemList.line(2), "longDescription"), "slot 0");
        // The new text goes into the Store, so the returned record must equal the one passed in.
        std::string record = store.itemList.line(2);
        QCOMPARE(virlo::setTagValue(store, record, "longDescription", "new"), record);
        QCOMPARE(store.getLongDescription(0), "new");
        QCOMPARE(store.getLongDescription(2), "slot 2");

        // Text that is not a line of itemList is searched itself.
        QCOMPARE(
            virlo::getTagValue(store, "<longDescription>own</longDescription>", "longDescription"),
            "own");
        // An empty record matches none of the four lines and holds no tag, so it gives an empty
        // value.
        QCOMPARE(virlo::getTagValue(store, "", "longDescription"), "");
        // Other tags of an item line read the record itself.
        QCOMPARE(virlo::getTagValue(store, store.itemList.line(1), "methodName"), "B");
    }

    // The match must be made anew at each call. The text of A is first found at index 0, and after
    // the replace and append at index 1; an index remembered from the first read would miss
    // "second".
    void routeFollowsChangesToTheList() {
        Store store;
        store.itemList.append("<methodName>A</methodName>");
        store.setLongDescription(0, "a");
        QCOMPARE(virlo::getTagValue(store, store.itemList.line(0), "longDescription"), "a");
        store.itemList.replace(0, "<methodName>Z</methodName>");
        store.itemList.append("<methodName>A</methodName>");
        store.setLongDescription(1, "second");
        QCOMPARE(virlo::getTagValue(store, "<methodName>A</methodName>", "longDescription"),
                 "second");
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc must be included after
// it; Qt Test finds the slots through that meta-object.
VIRLO_TEST(CodecTest)
#include "codec_test.moc"
