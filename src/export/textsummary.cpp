#include "export/textsummary.h"

#include <numeric>

#include "app/app.h"
#include "core/codec.h"
#include "export/exportfile.h"
#include "export/linkednames.h"

namespace virlo {
namespace {

constexpr const char* kTextFilter = "Tekstfiler (*.txt)|*.txt";
constexpr const char* kTextPattern = "*.txt";

void appendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n");
}

void appendNames(std::string& out, const std::vector<std::string>& names) {
    appendLine(out, "\t");
    for (const std::string& name : names) {
        out.push_back('\t');
        appendLine(out, name);
    }
    appendLine(out, "\t");
}

} // namespace

std::string buildMethodText(const App& app, int i) {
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
    if (count == 0)
        return;
    std::vector<int> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    const std::string text = methodBlocks(app, all);
    app.toolkit.clearClipboard();
    app.toolkit.setClipboardText(text);
}

std::string textSummary(const App& app) {
    const LinkedNames links(app.store);
    std::string text;
    for (int i = 0; i < app.store.itemList.count(); ++i) {
        text += buildMethodText(app, i, links);
        text += "\r\n";
    }
    return text;
}

void saveText(App& app) {
    std::optional<std::string> path = askExportPath(app, kTextFilter, kTextPattern);
    if (path)
        writeExportFile(app, *path, textSummary(app));
}

} // namespace virlo
