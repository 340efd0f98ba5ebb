#include "fuzz/fuzzapp.h"

#include <cstdio>
#include <unistd.h>

#include "app/settings.h"
#include "board/view.h"

namespace virlo::fuzz {

FuzzApp::FuzzApp() : app(std::make_unique<App>(toolkit, metrics)) {
    // One settings folder per process, left in /tmp; readConfig writes the default file there
    // the first time and reads it when a project's settings are out of range.
    static const std::string folder = [] {
        std::string f = "/tmp/virlo-fuzz-XXXXXX";
        if (!::mkdtemp(f.data()))
            fail("no settings folder");
        return f + "/";
    }();
    app->state.programDirectory = folder;
    app->state.configPath = folder + "virlo.cfg";
    resetBoardLook(*app);
    fitBoardToWindow(*app);
    readConfig(*app);
    boardScaleSetup(*app);
}

void fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

} // namespace virlo::fuzz
