/*
 * Turns raw comment tokens and Python string literals into plain text and compares the results
 * with tables of expected strings. Qt Test runs each slot once per row of the table built by the
 * slot of the same name plus _data. In the first table the raw text goes through commentText, and
 * what comes out goes on to firstSentence, so one row checks both steps. The second table goes
 * through docstringComment alone.
 */
#include <QTest>

#include "code/doccomments.h"
#include "support/testmain.h"

using namespace virlo;

class DocCommentsTest : public QObject {
    Q_OBJECT
private slots:
    void comments_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("summary");
        QTest::newRow("Javadoc") << "/** Reads the file.\n * Then more.\n */"
                                 << "Reads the file.\nThen more.\n"
                                 << "Reads the file.";
        // The comment text keeps the line break, while the summary joins the lines with a space:
        // "One\ntwo. Three" gives "One two.".
        QTest::newRow("/// lines, the sentence over two") << "/// One\n/// two. Three"
                                                          << "One\ntwo. Three\n"
                                                          << "One two.";
        QTest::newRow("//!") << "//! Bang."
                             << "Bang.\n"
                             << "Bang.";
        QTest::newRow("rules of slashes") << "//////////\n// Between rules.\n//////////"
                                          << "Between rules.\n"
                                          << "Between rules.";
        QTest::newRow("banner of stars") << "/*****\n * Banner.\n *****/"
                                         << "Banner.\n"
                                         << "Banner.";
        QTest::newRow("block without stars") << "/* indented\n     block, no stars */"
                                             << "indented\nblock, no stars\n"
                                             << "indented block, no stars";
        // The stop in 1.2 is followed by a digit and ends nothing; the one after "out" is followed
        // by a space and ends the summary.
        QTest::newRow("a full stop inside a number") << "// Version 1.2 is out. Yes."
                                                     << "Version 1.2 is out. Yes.\n"
                                                     << "Version 1.2 is out.";
        QTest::newRow("a blank line ends the sentence")
            << "// No full stop\n//\n// Second paragraph."
            << "No full stop\n\nSecond paragraph.\n"
            << "No full stop";
        QTest::newRow("CR LF") << "// Windows line.\r\n// Next.\r\n"
                               << "Windows line.\nNext.\n"
                               << "Windows line.";
        // The command stays in the comment text, but the summary leaves it out, whether it is
        // written with @ or with a backslash.
        QTest::newRow("Doxygen's brief") << "/// @brief Adds. More."
                                         << "@brief Adds. More.\n"
                                         << "Adds.";
        QTest::newRow("Doxygen's other brief") << "/** \\brief Adds */"
                                               << "\\brief Adds\n"
                                               << "Adds";
        QTest::newRow("empty") << "/**/"
                               << ""
                               << "";
    }
    void comments() {
        QFETCH(QString, raw);
        QFETCH(QString, comment);
        QFETCH(QString, summary);
        const std::string text = commentText(raw.toStdString());
        // A failed QCOMPARE returns from the slot, so the summary is compared only when the
        // comment text was right.
        QCOMPARE(QString::fromStdString(text), comment);
        QCOMPARE(QString::fromStdString(firstSentence(text)), summary);
    }

    void docstrings_data() {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("comment");
        // The four spaces shared by the later lines come off, so the line indented by six keeps
        // two; the closing line of bare spaces gives no line of its own.
        QTest::newRow("indented as Python's help takes it off")
            << "\"\"\"Summary line.\n\n    Indented more.\n      Deeper.\n    \"\"\""
            << "Summary line.\n\nIndented more.\n  Deeper.\n";
        QTest::newRow("raw, single quotes") << "r'''Raw \\d.'''"
                                            << "Raw \\d.\n";
        QTest::newRow("one quote") << "'single'"
                                   << "single\n";
        QTest::newRow("empty") << "\"\"\"\"\"\""
                               << "";
        QTest::newRow("summary on the second line") << "\"\"\"\n    Second.\n    \"\"\""
                                                    << "Second.\n";
    }
    void docstrings() {
        QFETCH(QString, literal);
        QFETCH(QString, comment);
        QCOMPARE(QString::fromStdString(docstringComment(literal.toStdString())), comment);
    }
};

VIRLO_TEST(DocCommentsTest)
#include "doccomments_test.moc"
