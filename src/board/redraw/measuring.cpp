#include "board/redraw/measuring.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/openprogress.h"
#include "board/celllayout.h"
#include "board/redraw/keptlayouts.h"
#include "board/redraw/threads.h"
#include "core/codec.h"
#include "platform/chunkedwork.h"

namespace virlo {
namespace {

constexpr size_t kTextsPerChunk = 256;

struct Texts {
    std::string name, description;
};

// The texts of the cells with a name whose layout is not kept; only those are copied.
std::vector<Texts> textsToMeasure(const App& app, CellLayouts& kept) {
    std::vector<Texts> pending;
    const LayoutContext context = cellLayoutContext(app);
    const TextList& items = app.store.itemList;
    for (int i = 0; i < items.count(); ++i) {
        const std::string_view name = tagValueIn(items.line(i), "methodName");
        const std::string_view description = tagValueIn(items.line(i), "shortDescription");
        if (!name.empty() && !kept.find(context, name, description))
            pending.push_back({std::string(name), std::string(description)});
    }
    return pending;
}

} // namespace

void measureLayoutsAhead(App& app, CellLayouts* kept, const RedrawOptions& options) {
    const int cells = app.store.itemList.count();
    // Most redraws find every layout kept, and ask nothing of the machine.
    if (!kept || kept->size() >= static_cast<size_t>(cells))
        return;
    const unsigned threads = threadsToUse(options, cells);
    if (threads == 0)
        return;
    // Each thread measures with metrics and a surface of its own; none is made when metrics
    // cannot be used from other threads, or when every text has its layout (cells without a
    // name, or with the texts of another, leave fewer layouts than cells).
    std::unique_ptr<TextMetrics> first = app.canvas.metrics().copyForThread();
    if (!first)
        return;
    const std::vector<Texts> pending = textsToMeasure(app, *kept);
    if (pending.empty())
        return;
    std::vector<std::unique_ptr<TextMetrics>> metrics;
    metrics.push_back(std::move(first));
    for (unsigned t = 1; t < threads; ++t) {
        metrics.push_back(app.canvas.metrics().copyForThread());
        if (!metrics.back())
            return;
    }
    std::vector<std::optional<Surface>> surfaces;
    for (const std::unique_ptr<TextMetrics>& m : metrics)
        surfaces.emplace_back(app.canvas.measuringCopy(*m));

    std::vector<std::optional<CellLayout>> measured(pending.size());
    const size_t chunks = (pending.size() + kTextsPerChunk - 1) / kTextsPerChunk;
    const auto firstOf = [](size_t chunk) { return chunk * kTextsPerChunk; };
    const auto endOf = [&](size_t chunk) { return std::min(firstOf(chunk + 1), pending.size()); };
    // Every layout is kept, so the threads may run as far ahead as there is work.
    ChunkedWork work(chunks, threads - 1, chunks, [&](unsigned worker, size_t chunk) {
        for (size_t k = firstOf(chunk); k < endOf(chunk); ++k)
            measured[k] = measureCellLayout(*surfaces[worker], app.state, pending[k].name,
                                            pending[k].description);
    });
    OpenStepCounter progress(app, OpenStep::Measuring, static_cast<std::int64_t>(pending.size()));
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        work.waitFor(chunk);
        for (size_t k = firstOf(chunk); k < endOf(chunk); ++k, progress.count())
            if (measured[k])
                kept->keep(pending[k].name, pending[k].description, std::move(*measured[k]));
    }
}

} // namespace virlo
