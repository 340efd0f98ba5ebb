// The progress of opening a project file: the open's steps share one bar in fixed parts, the
// work of each step says how far it has come, and the toolkit shows it once the open has run
// for half a second.
#pragma once

#include <cstdint>
#include <string>

namespace virlo {

struct App;

enum class OpenStep { Reading, Scanning, Adding, Measuring, Drawing };

// The open of the file at path, from construction to destruction, whichever way it ends. An
// open begun within another adds nothing: the outer one is shown.
class OpenProgress {
public:
    OpenProgress(App& app, const std::string& path);
    ~OpenProgress();
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

private:
    App& app_;
    bool outermost_;
};

// Whether a project file is being opened. What runs from a timer waits until the open is done:
// until then the plan is half read.
bool openInProgress(const App& app);

// The step has done `done` of its `total` units; nothing outside an open.
void reportOpenProgress(App& app, OpenStep step, std::int64_t done, std::int64_t total);

// Counts the units of a step and reports at every 1024th, so that a loop over a big board pays
// an increment per unit, and a redraw that is not part of an open nothing more.
class OpenStepCounter {
public:
    OpenStepCounter(App& app, OpenStep step, std::int64_t total);
    void count() {
        if ((++done_ & 1023) == 0)
            reportOpenProgress(app_, step_, done_, total_);
    }

private:
    App& app_;
    OpenStep step_;
    std::int64_t total_;
    std::int64_t done_ = 0;
};

} // namespace virlo
