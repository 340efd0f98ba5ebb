/*
 * Builds a Norwegian text block per method from its record, its long description and the names
 * linked to it. The clipboard path joins the blocks directly; the file path puts a blank line
 * after each and builds them on several threads, handing them over in list order. Both share one
 * LinkedNames across the whole pass, so the store must not change until it ends.
 */
#include "export/textsummary.h"

#include <algorithm>
#include <numeric>

#include "app/app.h"
#include "core/codec.h"
#include "export/exportfile.h"
#include "export/linkednames.h"
#include "platform/chunkedwork.h"

namespace virlo {
namespace {

constexpr const char* kTextFilter = "Tekstfiler (*.txt)|*.txt";
constexpr const char* kTextPattern = "*.txt";

void appendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n");
}

// The tab-only lines stand even when names is empty, so an unlinked method still gets two lines
// under each heading; two names give four.
void appendNames(std::string& out, std::span<const std::string_view> names) {
    appendLine(out, "\t");
    for (std::string_view name : names) {
        out.push_back('\t');
        appendLine(out, name);
    }
    appendLine(out, "\t");
}

} // namespace

std::string buildMethodText(const App& app, int i) {
    // Makes a LinkedNames for this one block; a loop over methods should pass a shared one to the
    // overload below.
    return buildMethodText(app, i, LinkedNames(app.store));
}

std::string buildMethodText(const App& app, int i, const LinkedNames& links) {
    const std::string& record = app.store.itemList.line(i);
    const std::string name = getTagValue(record, "methodName");
    std::string out;
    appendLine(out, "Metode: " + name);
    appendLine(out, "");
    appendLine(out, "Oppsummering: " + getTagValue(record, "shortDescription"));
    appendLine(out, "");
    appendLine(out, "'" + name + "' benytter:");
    appendNames(out, links.targetsOf(name));
    appendLine(out, "'" + name + "' blir brukt av:");
    appendNames(out, links.sourcesOf(name));
    appendLine(out, "Fremgangsmåte:");
    appendLine(out, app.store.getLongDescription(i)); // its own slot, even for twin records
    appendLine(out, "");
    appendLine(out, "*************");
    return out;
}

std::string methodBlocks(const App& app, const std::vector<int>& cells) {
    const LinkedNames links(app.store);
    std::string text;
    for (int i : cells)
        text += buildMethodText(app, i, links);
    return text;
}

void copySchemeText(App& app) {
    const int count = app.store.itemList.count();
    // An empty plan leaves the clipboard's old contents in place.
    if (count == 0)
        return;
    std::vector<int> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    const std::string text = methodBlocks(app, all);
    app.toolkit.clearClipboard();
    app.toolkit.setClipboardText(text);
}

void textSummaryInParts(const App& app, const TextPart& part) {
    const LinkedNames links(app.store);
    // The blocks read the plan and nothing else, so threads make them a run of methods each,
    // a few runs ahead of the one handed over.
    constexpr size_t kMethodsPerRun = 1024;
    const size_t methods = static_cast<size_t>(app.store.itemList.count());
    // Rounds up: 2500 methods give 3 runs, the last holding indexes 2048 to 2499. An empty plan
    // gives 0 runs, and part is not called.
    const size_t runs = (methods + kMethodsPerRun - 1) / kMethodsPerRun;
    const unsigned threads =
        static_cast<unsigned>(std::min<size_t>(std::min(processorsToUse(), 8u), runs));
    std::vector<std::string> texts(runs);
    // With 0 runs threads is 0 too; the guard keeps threads - 1 from wrapping.
    ChunkedWork work(runs, threads > 0 ? threads - 1 : 0, 2 * std::max(threads, 1u),
                     [&](unsigned, size_t run) {
                         const size_t end = std::min(methods, (run + 1) * kMethodsPerRun);
                         for (size_t i = run * kMethodsPerRun; i < end; ++i) {
                             // Each run appends to its own slot only, so no lock is needed.
                             texts[run] += buildMethodText(app, static_cast<int>(i), links);
                             texts[run] += "\r\n";
                         }
                     });
    for (size_t run = 0; run < runs; ++run) {
        work.waitFor(run);
        part(texts[run]);
        // Swapping frees the buffer, which clear() need not do; the view given to part is
        // therefore valid only during the call.
        std::string().swap(texts[run]);
    }
}

std::string textSummary(const App& app) {
    std::string text;
    textSummaryInParts(app, [&text](std::string_view block) { text += block; });
    return text;
}

void saveText(App& app) {
    std::optional<std::string> path = askExportPath(app, kTextFilter, kTextPattern);
    if (path)
        writeExportFile(app, *path, textSummary(app));
}

} // namespace virlo
