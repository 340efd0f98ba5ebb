// Times the redraw cycle and the painting of its picture on a board of tens of thousands of
// cells and links, the size at which the board must stay usable.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/app.h"
#include "board/redraw/redraw.h"
#include "board/view.h"
#include "core/numbers.h"
#include "core/records.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacepainter.h"
#include "platform/qtwidgets/qttoolkit.h"

using namespace virlo;

namespace {

constexpr double kPixelsPerMm = 96 / 25.4;

// Best of n runs, in milliseconds: the least disturbed by whatever else the machine does.
double bestOf(int n, const std::function<void()>& work) {
    double best = 1e300;
    for (int k = 0; k < n; ++k) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// A grid of cells in the nine colours and eight patterns; each cell uses the next one and one
// a fixed stride away, so links run in every direction and across the board.
void buildBoard(App& app, int cells, int links) {
    const std::int32_t colors[] = {8421504,  12632256, 255,      65280,   65535,
                                   16711680, 16711935, 16776960, 16777215};
    const int columns = 200;
    for (int i = 0; i < cells; ++i) {
        const int x = 10 + (i % columns) * 70;
        const int y = 10 + (i / columns) * 40;
        app.store.itemList.append(
            makeItemRecord({numberText(x), numberText(y), "metode" + std::to_string(i) + "()",
                            "Leser data, sorterer dem og skriver resultatet.",
                            numberText(colors[i % 9]), numberText(i % 8)}));
        app.store.sizeList.append(std::string(kPlainBoxPlaceholder));
    }
    for (int j = 0; j < links; ++j) {
        const int source = j % cells;
        const int target = (j % 2 == 0) ? (source + 1) % cells : (source + 7 * columns + 3) % cells;
        app.store.linkList.append(makeLinkRecord("metode" + std::to_string(source) + "()",
                                                 "metode" + std::to_string(target) + "()"));
        app.store.linkSizeList.append(std::string(kTaggedBoxPlaceholder));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int cells = argc > 1 ? std::atoi(argv[1]) : 30000;
    const int links = argc > 2 ? std::atoi(argv[2]) : 30000;

    QtTextMetrics metrics;
    QtToolkit toolkit;
    App app(toolkit, metrics);
    // The board as start-up leaves it in a window of about 1280 × 870 pixels at zoom 2.
    app.canvas.setWidth(338);
    app.canvas.setHeight(230);
    app.canvas.setScale(169, 115);
    buildBoard(app, cells, links);

    std::printf("board: %d cells, %d links\n", cells, links);
    const double first = bestOf(1, [&] { redrawAll(app); });
    std::printf("redrawAll, first (boxes from placeholders): %8.1f ms\n", first);
    std::printf("redrawAll:                                  %8.1f ms\n",
                bestOf(5, [&] { redrawAll(app); }));
    std::printf("display list: %zu operations, board %.0f x %.0f mm\n",
                app.canvas.picture().opCount(), app.canvas.width(), app.canvas.height());

    // What the window shows: one screenful of the board, painted from the display list.
    QImage window(1280, 870, QImage::Format_RGB32);
    std::printf("paint of one window (1280 x 870 px):        %8.1f ms\n", bestOf(5, [&] {
                    window.fill(Qt::white);
                    QPainter painter(&window);
                    paintSurface(painter, app.canvas, kPixelsPerMm, QRectF(window.rect()));
                }));
    // A drag moves the feedback rectangle: a small exposed area somewhere in the middle.
    std::printf("paint of a 200 x 120 px area:               %8.2f ms\n", bestOf(20, [&] {
                    QPainter painter(&window);
                    painter.translate(-5000, -3000);
                    paintSurface(painter, app.canvas, kPixelsPerMm, QRectF(5000, 3000, 200, 120));
                }));
    // Every operation replayed: an image of the whole picture, clipped to 4096 × 4096 px.
    QImage big(4096, 4096, QImage::Format_RGB32);
    std::printf("paint of the whole display list (clipped):  %8.1f ms\n", bestOf(2, [&] {
                    big.fill(Qt::white);
                    QPainter painter(&big);
                    paintSurface(painter, app.canvas, kPixelsPerMm, QRectF(0, 0, 1e9, 1e9));
                }));
    std::printf("zoomIn (repaint at 2.5):                    %8.1f ms\n",
                bestOf(1, [&] { zoomIn(app); }));
    std::printf("compress_Click:                             %8.1f ms\n",
                bestOf(1, [&] { compress_Click(app); }));
    return 0;
}
