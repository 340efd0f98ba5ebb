#include "app/openprogress.h"

#include <algorithm>
#include <iterator>

#include "app/app.h"
#include "core/paths.h"

namespace virlo {
namespace {

// Where each step begins on the bar, in thousandths, in the order of OpenStep; the last ends
// at kWhole. The shares follow the time each step takes on a big plan, where drawing takes
// most of it and adding the records to the store very little.
constexpr std::int64_t kWhole = 1000;
constexpr std::int64_t kStepBegins[] = {0, 70, 100, 110, 300};
static_assert(std::size(kStepBegins) == static_cast<size_t>(OpenStep::Drawing) + 1);

std::int64_t stepEnd(size_t step) {
    return step + 1 < std::size(kStepBegins) ? kStepBegins[step + 1] : kWhole;
}

} // namespace

OpenProgress::OpenProgress(App& app, const std::string& path)
    : app_(app), outermost_(!app.openingFile) {
    if (!outermost_)
        return;
    // Nothing may follow the beginning here: should it throw, the destructor that ends the
    // progress would not run.
    app_.toolkit.beginProgress("Åpner «" + fileNameOf(path) + "» …");
    app_.openingFile = true;
}

OpenProgress::~OpenProgress() {
    if (!outermost_)
        return;
    app_.openingFile = false;
    app_.toolkit.endProgress();
}

bool openInProgress(const App& app) {
    return app.openingFile;
}

void reportOpenProgress(App& app, OpenStep step, std::int64_t done, std::int64_t total) {
    if (!app.openingFile)
        return;
    const auto index = static_cast<size_t>(step);
    const std::int64_t begin = kStepBegins[index];
    const std::int64_t share = stepEnd(index) - begin;
    const std::int64_t part =
        total > 0 ? share * std::clamp<std::int64_t>(done, 0, total) / total : 0;
    app.toolkit.progress(begin + part, kWhole);
}

OpenStepCounter::OpenStepCounter(App& app, OpenStep step, std::int64_t total)
    : app_(app), step_(step), total_(total) {
    reportOpenProgress(app_, step_, 0, total_);
}

} // namespace virlo
