// plan_dot: a plan as the Graphviz graph of its board, for the picture rows of
// `scripts/bench pictures`. The plan is opened and laid out as virlo-export does it, and the
// graph covers the part of the board the exporter's picture shows.
//
//   QT_QPA_PLATFORM=offscreen plan_dot [--crop cells|board] [--zoom Z] [--settings-of PROGRAM]
//                                      PLAN.vlp GRAPH.dot

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/view.h"
#include "boardgraph.h"
#include "cli/headlesstoolkit.h"
#include "export/pictureframe.h"
#include "files/projectfile.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacebitmap.h"
#include "startup/startup.h"

using namespace virlo;

namespace {

struct Arguments {
    PictureCrop crop = PictureCrop::Cells;
    float zoom = 2;
    std::string settingsOf; // the program whose settings file is read
    std::string plan, graph;
};

int usage() {
    std::fprintf(stderr, "usage: plan_dot [--crop cells|board] [--zoom 1|1.5|2|2.5|3] "
                         "[--settings-of PROGRAM] PLAN.vlp GRAPH.dot\n");
    return 2;
}

bool parse(int argc, char** argv, Arguments& a) {
    std::vector<std::string> rest;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        const bool valueFollows = k + 1 < argc;
        if (arg == "--crop" && valueFollows) {
            const std::string crop = argv[++k];
            if (crop != "cells" && crop != "board")
                return false;
            a.crop = crop == "board" ? PictureCrop::Board : PictureCrop::Cells;
        } else if (arg == "--zoom" && valueFollows) {
            a.zoom = std::strtof(argv[++k], nullptr);
            // The zoom keys' steps only.
            if (!(a.zoom >= 1 && a.zoom <= 3) || a.zoom * 2 != static_cast<int>(a.zoom * 2))
                return false;
        } else if (arg == "--settings-of" && valueFollows) {
            a.settingsOf = argv[++k];
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 2)
        return false;
    a.plan = rest[0];
    a.graph = rest[1];
    return true;
}

// The frame the exporter's picture has; the whole board while the exporter has none.
PictureFrame exportedFrame(const App& app, PictureCrop crop) {
    PictureSizing sizing;
    sizing.crop = crop;
    PictureFrame frame = pictureFrameOf(app, kExportPixelsPerMm, sizing);
    if (frame.width <= 0 || frame.height <= 0) {
        const PixelSize board = surfacePixelSize(app.canvas, kExportPixelsPerMm);
        frame.width = board.width;
        frame.height = board.height;
        frame.left = frame.top = 0;
    }
    return frame;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    Arguments arguments;
    if (!parse(argc, argv, arguments))
        return usage();
    QtTextMetrics metrics;
    // The exporter's own toolkit: what the program would say goes to standard error.
    HeadlessToolkit toolkit;
    App app(toolkit, metrics);
    startBoard(app, startupEnvironment(
                        arguments.settingsOf.empty() ? argv[0] : arguments.settingsOf, 0, nullptr));
    std::string reason;
    if (!readProjectFile(app, arguments.plan, &reason) || toolkit.messagesShown() != 0) {
        std::fprintf(stderr, "plan_dot: %s cannot be read as a plan. %s\n", arguments.plan.c_str(),
                     reason.c_str());
        return 1;
    }
    // The zoom keys' steps, as the exporter takes them.
    while (app.state.zoomFactor < arguments.zoom)
        zoomIn(app);
    while (app.state.zoomFactor > arguments.zoom)
        zoomOut(app);

    const PictureFrame frame = exportedFrame(app, arguments.crop);
    std::ofstream out(arguments.graph, std::ios::binary);
    writeBoardGraph(app, frame, out);
    out.close();
    if (!out) {
        std::fprintf(stderr, "plan_dot: %s could not be written.\n", arguments.graph.c_str());
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(frame.width),
                static_cast<long long>(frame.height));
    return 0;
}
