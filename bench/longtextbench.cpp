// Times opening hand-edited project files whose texts are single very long lines: one method
// named "ab " 33,333 times (100 KB) on a cell as wide as it likes, and a plan of a few
// megabytes of long names and summaries. Opening must grow with the file, not its square.
//   QT_QPA_PLATFORM=offscreen bench/longtext_bench

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "app/app.h"
#include "files/projectfile.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qtwidgets/qttoolkit.h"

using namespace virlo;

namespace {

// Project files are put together as text in memory, a header followed by one or more methods, and
// each is loaded into a new App while the clock runs. No file is read from disk, so the seconds
// are those of loadProjectText alone. The cases share one process and one QApplication, which has
// to exist before the metrics and the toolkit are made.
std::string header(const std::string& maximumCellWidth) {
    return "<?xml version=\"1.0\"?>\r\n<projectName>Lang</projectName>\r\n"
           "<projectDescription></projectDescription>\r\n"
           "<minimumCellWidth> 25</minimumCellWidth>\r\n<maximumCellWidth>" +
           maximumCellWidth +
           "</maximumCellWidth>\r\n<nameFontSize> 6</nameFontSize>\r\n"
           "<infoFontSize> 4</infoFontSize>\r\n<fontName>Arial</fontName>\r\n";
}

// Name and summary go between the tags unescaped, so callers must pass text that holds no markup
// of its own.
std::string method(int x, int y, const std::string& name, const std::string& summary) {
    return "<userMethod>\r\n\t<positionX> " + std::to_string(x) + "</positionX>\r\n\t<positionY> " +
           std::to_string(y) + "</positionY>\r\n\t<methodName>" + name +
           "</methodName>\r\n\t<shortDescription>" + summary +
           "</shortDescription>\r\n\t<cellColor> 16777215</cellColor>\r\n\t<cellFillStyle> 0"
           "</cellFillStyle>\r\n\t<longDescription></longDescription>\r\n</userMethod>\r\n";
}

// The room is reserved once, so building a long text never copies what is already there; zero
// times gives an empty string.
std::string repeated(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t k = 0; k < times; ++k)
        out += piece;
    return out;
}

void timeOpening(const char* label, const std::string& doc) {
    QtTextMetrics metrics;
    QtToolkit toolkit;
    App app(toolkit, metrics);
    // The scale is half the size in both directions, 338 / 169 = 2, which is the board at zoom 2.
    app.canvas.setWidth(338);
    app.canvas.setHeight(230);
    app.canvas.setScale(169, 115);
    const auto start = std::chrono::steady_clock::now();
    loadProjectText(app, doc);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The peak is a high-water mark for the process and never falls, so a small case after a big
    // one still shows the big one's figure.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-52s %7.2f MB file  %8.3f s  peak memory so far %6.0f MB\n", label,
                static_cast<double>(doc.size()) / 1e6, took.count(),
                static_cast<double>(usage.ru_maxrss) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    timeOpening("one name of \"ab \" x 33,333, width 1E+30",
                header("1E+30") + method(10, 10, repeated("ab ", 33333), ""));
    // The same name as in the case before, so that only the maximum cell width differs between the
    // two lines.
    timeOpening("one name of \"ab \" x 33,333, width 50",
                header(" 50") + method(10, 10, repeated("ab ", 33333), ""));
    timeOpening("one summary of 1 MB without a space, width 1E+30",
                header("1E+30") + method(10, 10, "lang", std::string(1000000, 'x')));
    // Each name has 3000 pieces of 5 bytes and each summary 1500 of 12, so 15,000 + 18,000 bytes
    // make the 33 KB, and 100 methods about 3.3 MB. The number in front keeps the names distinct.
    std::string plan = header("1E+30");
    for (int i = 0; i < 100; ++i)
        plan += method(10 + i * 20, 10 + (i % 10) * 40,
                       "metode" + std::to_string(i) + " " + repeated("ord, ", 3000),
                       repeated("Leser data. ", 1500));
    timeOpening("100 methods of 33 KB each, width 1E+30", plan);
    return 0;
}
