// The program's one object as the command-line tools build it: no window, its messages on
// standard error, text measured with the Qt metrics, and started as the program starts before
// it opens a project (defaults and settings file).
#pragma once

#include <string>

#include "app/app.h"
#include "cli/headlesstoolkit.h"
#include "platform/qt/qttextmetrics.h"

namespace virlo {

struct HeadlessApp {
    // programPath is the running tool's, beside which the settings file is looked for.
    explicit HeadlessApp(const std::string& programPath);

    HeadlessToolkit toolkit;
    QtTextMetrics metrics;
    App app;
};

} // namespace virlo
