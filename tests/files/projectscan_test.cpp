/*
 * Holds the scan in pieces against a plain reference that searches the whole text at once.
 * plainScan is that reference, and compareScans runs both over one text and compares what they
 * give. One test feeds it hand-written odd texts at many piece sizes, the other random strings of
 * tags and fragments of tags. No expected result is written out: plainScan decides what counts as
 * an element, so a change to its rules changes what the tests demand.
 */
#include <QTest>
#include <random>

#include "core/codec.h"
#include "files/projectscan.h"
#include "support/testmain.h"

using namespace virlo;

namespace {

// The scan as one search from the start: each element's tags looked for with find, right after
// the previous closing tag. The scan in pieces must give what this gives for every text.
ScannedProject plainScan(std::string_view doc) {
    ScannedProject project;
    project.projectName = getTagValue(doc, "projectName");
    project.projectDescription = getTagValue(doc, "projectDescription");
    project.fontName = getTagValue(doc, "fontName");
    // Hands take the text between each pair of tags, the tags left out. The views point into doc,
    // so take has to copy what it keeps.
    const auto walk = [&](std::string_view open, std::string_view close, auto take) {
        for (size_t from = 0;;) {
            const size_t s = doc.find(open, from);
            const size_t e = doc.find(close, from);
            // Both searches start at the same place, so a closing tag ahead of the next opening
            // one ends the walk for good, as does an element with nothing in it. In
            // "<userMethod></userMethod>" s is 0 and e is 12, which is not above 0 + 12, while a
            // single character inside makes e 13 and passes.
            if (s == std::string_view::npos || e == std::string_view::npos || e <= s + open.size())
                return;
            take(doc.substr(s + open.size(), e - s - open.size()));
            from = e + close.size();
        }
    };
    walk("<userMethod>", "</userMethod>", [&](std::string_view u) {
        ScannedMethod method;
        const size_t p = u.find("<longDescription");
        const size_t q = u.find("</longDescription>");
        // Without a whole long description, its tags in the right order, nothing is cut out: the
        // record is the entire element and longDescription stays empty.
        if (p == std::string_view::npos || q == std::string_view::npos || q < p) {
            method.record = std::string(u);
        } else {
            method.longDescription = getTagValue(u, "longDescription");
            // The record is what stands before the long description joined to what follows its
            // closing tag.
            method.record =
                std::string(u.substr(0, p)) +
                std::string(u.substr(q + std::string_view("</longDescription>").size()));
        }
        project.methods.push_back(method);
    });
    // Links are searched from the start of the text again, apart from the methods. Their order
    // among the methods makes no difference, and link tags inside a procedure count as a link.
    walk("<userLink>", "</userLink>",
         [&](std::string_view link) { project.links.emplace_back(link); });
    return project;
}

// Every part the two scans give, named where they differ.
void compareScans(const std::string& doc, size_t chunkBytes, size_t elementsPerChunk) {
    const ScannedProject plain = plainScan(doc);
    const ScannedProject chunked = scanProjectText(doc, chunkBytes, elementsPerChunk);
    QCOMPARE(chunked.projectName, plain.projectName);
    QCOMPARE(chunked.projectDescription, plain.projectDescription);
    QCOMPARE(chunked.fontName, plain.fontName);
    // A failed QCOMPARE returns from this function, so the sizes are compared before the loop uses
    // an index of one list in the other.
    QCOMPARE(chunked.methods.size(), plain.methods.size());
    for (size_t k = 0; k < plain.methods.size(); ++k) {
        QCOMPARE(chunked.methods[k].record, plain.methods[k].record);
        QCOMPARE(chunked.methods[k].longDescription, plain.methods[k].longDescription);
    }
    QCOMPARE(chunked.links, plain.links);
}

const char* const kM = "<userMethod>";
const char* const kEndM = "</userMethod>";
const char* const kL = "<userLink>";
const char* const kEndL = "</userLink>";

// The procedure goes in as it is, without escaping, so a test can put tags inside it.
std::string methodElement(const std::string& name, const std::string& procedure = "p") {
    return std::string(kM) + "\r\n\t<methodName>" + name + "</methodName>\r\n\t<longDescription>" +
           procedure + "</longDescription>\r\n" + kEndM + "\r\n";
}

std::string linkElement(const std::string& from, const std::string& to) {
    return std::string(kL) + "<linkSource>" + from + "</linkSource><linkTarget>" + to +
           "</linkTarget>" + kEndL + "\r\n";
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data first fills the
// rows for the slot it is named after.
class ProjectScanTest : public QObject {
    Q_OBJECT
private slots:
    void oddTextsScanAsOneSearchDoes_data() {
        QTest::addColumn<QByteArray>("doc");
        const auto row = [](const char* name, const std::string& doc) {
            QTest::newRow(name) << QByteArray::fromStdString(doc);
        };
        const std::string header = "<projectName>P</projectName>\r\n<fontName>Arial</fontName>\r\n";
        row("empty", "");
        row("plain", header + methodElement("A") + methodElement("B") + linkElement("A", "B"));
        row("links before methods", header + linkElement("A", "B") + methodElement("A") +
                                        linkElement("B", "A") + methodElement("B"));
        // The element of A ends at the tag inside its procedure. The real closing tag is then left
        // over ahead of the opening tag of B and ends the walk, so one method is found, while the
        // link is still found.
        row("closing tag in a procedure", header +
                                              methodElement("A", std::string("x") + kEndM + "y") +
                                              methodElement("B") + linkElement("A", "B"));
        row("opening tag in a procedure",
            header + methodElement("A", std::string("x") + kM + "y") + methodElement("B"));
        row("link tags in a procedure",
            header + methodElement("A", std::string(kL) + "q" + kEndL) + linkElement("A", "B"));
        // The opening tag of A pairs with the closing tag of B, which gives one method holding
        // both.
        row("missing closing tag",
            header + kM + "<methodName>A</methodName>\r\n" + methodElement("B"));
        row("early closing tag", header + kEndM + methodElement("A") + methodElement("B"));
        row("empty element ends the search", header + kM + kEndM + methodElement("A"));
        // The empty element stops the walk after A, so B is not found.
        row("closing right after the opening",
            header + methodElement("A") + kM + kEndM + methodElement("B"));
        row("nested", header + kM + methodElement("A") + kEndM + methodElement("B"));
        // The cut method tags match nothing and both methods are found, but the stray closing link
        // tag comes before the first whole opening one, so there are no links.
        row("stray tags", header + "<userMeth" + methodElement("A") + "</userMethod" + kEndL +
                              methodElement("B") + "<userLink" + linkElement("A", "B") + "<");
        row("long description without its end", header + kM +
                                                    "<methodName>A</methodName><longDescription>x" +
                                                    kEndM + methodElement("B"));
        row("long description ends first",
            header + kM + "</longDescription><longDescription>" + kEndM + methodElement("B"));
        // The link holds a single CR, which is enough to make it an element.
        row("LF only and CR only", "<projectName>P</projectName>\n" + std::string(kM) + "\n\t" +
                                       "<methodName>A</methodName>\r" + kEndM + "\n" + kL + "\r" +
                                       kEndL);
        row("last tag cut short", header + methodElement("A") + "</userMethod");
        row("unfinished opening at the end", header + methodElement("A") + kM);
    }

    // A tag that straddles two pieces, and elements that span many of them, are found as one
    // search of the whole text finds them, whatever the size of the pieces.
    void oddTextsScanAsOneSearchDoes() {
        QFETCH(QByteArray, doc);
        // Pieces of one byte cut through every tag, and 1 << 20 bytes take any of these texts in
        // one piece.
        for (size_t chunkBytes : {1, 2, 3, 7, 16, 1 << 20})
            for (size_t elementsPerChunk : {1, 2, 1000})
                compareScans(doc.toStdString(), chunkBytes, elementsPerChunk);
    }

    // Texts made of tag pieces at random: cut tags, tags in other elements' texts, elements
    // never closed.
    void randomTextsScanAsOneSearchDoes() {
        // Neighbours can join into whole tags: "<" before "/userMethod>" makes a closing tag, and
        // "<userMethod" before ">" an opening one.
        const std::vector<std::string> pieces = {kM,
                                                 kEndM,
                                                 kL,
                                                 kEndL,
                                                 "<userMethod",
                                                 "/userMethod>",
                                                 "<",
                                                 ">",
                                                 "x",
                                                 "\r\n",
                                                 "\r",
                                                 "\n\t",
                                                 "<longDescription>",
                                                 "</longDescription>",
                                                 "<methodName>A</methodName>",
                                                 "<projectName>",
                                                 "</projectName>",
                                                 "<fontName>F</fontName>"};
        // The fixed seed gives the same texts in every run, so a failure can be repeated.
        std::mt19937 random(25);
        for (int round = 0; round < 300; ++round) {
            std::string doc;
            // From 0 to 79 pieces, so an empty text can come up too.
            const int length = static_cast<int>(random() % 80);
            for (int k = 0; k < length; ++k)
                doc += pieces[random() % pieces.size()];
            const size_t chunkBytes = 1 + random() % 40;
            const size_t elementsPerChunk = 1 + random() % 4;
            compareScans(doc, chunkBytes, elementsPerChunk);
            // The failed comparison left only compareScans, so the failure has to be asked for
            // here. Stopping at once keeps the text printed below the one that failed.
            if (QTest::currentTestFailed()) {
                qWarning("text: %s (pieces of %zu bytes)", doc.c_str(), chunkBytes);
                return;
            }
        }
    }
};

VIRLO_TEST(ProjectScanTest)
#include "projectscan_test.moc"
