#include "files/projectfile.h"

#include <algorithm>
#include <future>
#include <unordered_map>

#include "app/app.h"
#include "app/openprogress.h"
#include "app/settings.h"
#include "board/links.h"
#include "board/redraw/redraw.h"
#include "board/view.h"
#include "core/codec.h"
#include "core/cp1252.h"
#include "core/filetags.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/textfile.h"
#include "files/everychunk.h"
#include "files/wholefile.h"

namespace virlo {
namespace {

// The lines of a list that go into a text: all of them, or the chosen ones in the order given.
class Chosen {
public:
    Chosen(const TextList& list, const std::vector<int>* chosen) : list_(list), chosen_(chosen) {}
    size_t count() const { return chosen_ ? chosen_->size() : static_cast<size_t>(list_.count()); }
    int operator[](size_t k) const { return chosen_ ? (*chosen_)[k] : static_cast<int>(k); }

private:
    const TextList& list_;
    const std::vector<int>* chosen_;
};

LineWriter layOut(const App& app, const Chosen& methods, const Chosen& links) {
    const Store& store = app.store;
    const State& s = app.state;
    LineWriter w;
    // Room for the whole text at once: a big plan's text would be copied again and again as
    // it grew.
    size_t size = 1024 + store.projectName.size() + store.projectDescription.size();
    for (size_t k = 0; k < methods.count(); ++k)
        size += store.itemList.line(methods[k]).size() +
                store.getLongDescription(methods[k]).size() + 64;
    for (size_t k = 0; k < links.count(); ++k)
        size += store.linkList.line(links[k]).size() + 32;
    w.reserve(size);
    w.line("<?xml version=\"1.0\"?>");
    w.text("<projectName>");
    w.text(store.projectName);
    w.line("</projectName>");
    w.text("<projectDescription>");
    w.text(store.projectDescription);
    w.line("</projectDescription>");
    w.line("<minimumCellWidth>" + numberText(s.minimumCellWidth) + "</minimumCellWidth>");
    w.line("<maximumCellWidth>" + numberText(s.maximumCellWidth) + "</maximumCellWidth>");
    w.line("<nameFontSize>" + numberText(int{s.nameFontSize}) + "</nameFontSize>");
    w.line("<infoFontSize>" + numberText(int{s.infoFontSize}) + "</infoFontSize>");
    w.text("<fontName>");
    w.text(app.canvas.fontName());
    w.line("</fontName>");
    for (size_t k = 0; k < methods.count(); ++k) {
        w.line("<userMethod>");
        w.text("\t");
        w.line(trimmedRecord(store.itemList.line(methods[k])));
        w.text("\t<longDescription>");
        w.text(store.getLongDescription(methods[k]));
        w.line("</longDescription>");
        w.line("</userMethod>");
    }
    w.line("");
    w.line("");
    for (size_t k = 0; k < links.count(); ++k) {
        w.line("<userLink>");
        w.text("\t");
        w.line(trimmedRecord(store.linkList.line(links[k])));
        w.line("</userLink>");
    }
    return w;
}

LineWriter layOut(const App& app) {
    return layOut(app, Chosen(app.store.itemList, nullptr), Chosen(app.store.linkList, nullptr));
}

std::string methodLabel(std::string_view record) {
    std::string name = getTagValue(record, "methodName");
    return name.empty() ? std::string("en metode uten navn") : "metoden '" + name + "'";
}

std::string linkLabel(std::string_view record) {
    return "koblingen fra '" + getTagValue(record, "linkSource") + "' til '" +
           getTagValue(record, "linkTarget") + "'";
}

// "a, b og c"; a long list names the first ten and counts the rest.
std::string joined(const std::vector<std::string>& labels) {
    constexpr size_t kShown = 10;
    const size_t shown = labels.size() > kShown ? kShown : labels.size();
    std::string out;
    for (size_t k = 0; k < shown; ++k) {
        if (k > 0)
            out += k + 1 == labels.size() ? " og " : ", ";
        out += labels[k];
    }
    if (shown < labels.size())
        out += " og " + std::to_string(labels.size() - shown) + " til";
    return out;
}

bool holdsHeaderTag(std::string_view text) {
    return fileTagIn(text, kHeaderTag).has_value();
}

bool holdsScannerMark(std::string_view text) {
    return fileTagIn(text, kElementMark).has_value();
}

bool holdsFileMark(std::string_view text) {
    return fileTagIn(text, kElementMark | kHeaderTag).has_value();
}

// The texts whose characters the code page lacks; they were written with "?".
std::vector<std::string> lossyTexts(const App& app) {
    const Store& store = app.store;
    std::vector<std::string> labels;
    if (!fitsCp1252(store.projectName))
        labels.push_back("prosjektnavnet");
    if (!fitsCp1252(store.projectDescription))
        labels.push_back("prosjektbeskrivelsen");
    if (!fitsCp1252(app.canvas.fontName()))
        labels.push_back("skriftnavnet");
    for (int i = 0; i < store.itemList.count(); ++i)
        if (!fitsCp1252(store.itemList.line(i)) || !fitsCp1252(store.getLongDescription(i)))
            labels.push_back(methodLabel(store.itemList.line(i)));
    return labels;
}

bool anyTextHoldsFileMark(const App& app) {
    const Store& store = app.store;
    if (holdsFileMark(store.projectName) || holdsFileMark(store.projectDescription) ||
        holdsFileMark(app.canvas.fontName()))
        return true;
    for (int i = 0; i < store.itemList.count(); ++i)
        if (holdsFileMark(store.itemList.line(i)) || holdsFileMark(store.getLongDescription(i)))
            return true;
    for (int j = 0; j < store.linkList.count(); ++j)
        if (holdsFileMark(store.linkList.line(j)))
            return true;
    return false;
}

// Reads the written text back with the same scanner and names what would not come back as it
// stands in the store. The format has no escaping, so a text holding a tag of the file (a
// procedure text with "</userMethod>", say) is cut or spills into other elements.
std::vector<std::string> textsNotComingBack(const App& app, std::string_view written) {
    // Without a text holding a tag the reader looks for, every search of the scan finds the
    // tag this program wrote: each text comes back whole, and the settings can only move
    // through such a tag. Reading back is then known to find nothing, so it is skipped.
    if (!anyTextHoldsFileMark(app))
        return {};
    const Store& store = app.store;
    const State& s = app.state;
    const ScannedProject back = scanProjectText(written);
    // The name and the description come before everything else, so a tag of the file inside
    // them can also move the settings or start an element early. Settings are compared as
    // they are written: a width with more digits than the file keeps comes back as written.
    const bool settingsMoved =
        numberText(back.minimumCellWidth) != numberText(s.minimumCellWidth) ||
        numberText(back.maximumCellWidth) != numberText(s.maximumCellWidth) ||
        back.nameFontSize != s.nameFontSize || back.infoFontSize != s.infoFontSize;
    const bool fontMoved = back.fontName != app.canvas.fontName();
    const bool headerTagInProjectTexts =
        holdsHeaderTag(store.projectName) || holdsHeaderTag(store.projectDescription);
    bool projectTexts = back.projectName != store.projectName ||
                        back.projectDescription != store.projectDescription ||
                        ((settingsMoved || fontMoved) && headerTagInProjectTexts);
    // The font name is the last of the header: only a tag inside it can cut it short.
    const bool fontName = fontMoved && !headerTagInProjectTexts;

    // Matched as multisets, so one element cut short names its own method, not every later one.
    std::unordered_multimap<std::string_view, size_t> methodsBack;
    for (size_t k = 0; k < back.methods.size(); ++k)
        methodsBack.emplace(trimmedRecord(back.methods[k].record), k);
    std::vector<bool> culprit(static_cast<size_t>(store.itemList.count()), false);
    for (int i = 0; i < store.itemList.count(); ++i) {
        const std::string& record = store.itemList.line(i);
        const std::string& description = store.getLongDescription(i);
        auto [first, last] = methodsBack.equal_range(trimmedRecord(record));
        auto match = first;
        while (match != last && back.methods[match->second].longDescription != description)
            ++match;
        if (match == last)
            culprit[static_cast<size_t>(i)] = true;
        else
            methodsBack.erase(match);
    }
    bool extraElements = !methodsBack.empty();

    std::unordered_multimap<std::string_view, size_t> linksBack;
    for (size_t k = 0; k < back.links.size(); ++k)
        linksBack.emplace(trimmedRecord(back.links[k]), k);
    std::vector<std::string> linkLabels;
    for (int j = 0; j < store.linkList.count(); ++j) {
        auto match = linksBack.find(trimmedRecord(store.linkList.line(j)));
        if (match == linksBack.end())
            linkLabels.push_back(linkLabel(store.linkList.line(j)));
        else
            linksBack.erase(match);
    }
    extraElements = extraElements || !linksBack.empty();

    // Elements that read back as extra ones, or links that do not come back, come from a text
    // holding the file's own tags.
    if (extraElements || !linkLabels.empty()) {
        for (int i = 0; i < store.itemList.count(); ++i)
            if (holdsScannerMark(store.itemList.line(i)) ||
                holdsScannerMark(store.getLongDescription(i)))
                culprit[static_cast<size_t>(i)] = true;
        if (holdsScannerMark(store.projectName) || holdsScannerMark(store.projectDescription))
            projectTexts = true;
    }
    std::vector<std::string> labels;
    if (projectTexts)
        labels.push_back("prosjektnavnet eller prosjektbeskrivelsen");
    if (fontName)
        labels.push_back("skriftnavnet");
    for (int i = 0; i < store.itemList.count(); ++i)
        if (culprit[static_cast<size_t>(i)])
            labels.push_back(methodLabel(store.itemList.line(i)));
    labels.insert(labels.end(), linkLabels.begin(), linkLabels.end());
    if (labels.empty() && extraElements)
        labels.push_back("deler av prosjektet");
    return labels;
}

void reportDoubtfulTexts(App& app, bool lossy, const std::vector<std::string>& broken) {
    std::string text;
    if (lossy)
        text = "Noen tegn finnes ikke i filens tegnsett og ble lagret som \"?\" i " +
               joined(lossyTexts(app)) + ".";
    if (!broken.empty()) {
        if (!text.empty())
            text += "\n\n";
        text += "Filen er lagret, men filformatet har ingen måte å skrive filens egne merker "
                "på, så disse tekstene vil ikke komme tilbake slik de ble skrevet når filen "
                "åpnes: " +
                joined(broken) + ".";
    }
    if (!text.empty())
        app.toolkit.messageBox(text, "", MessageIcon::Exclamation, MessageButtons::Ok);
}

} // namespace

std::string_view trimmedRecord(std::string_view record) {
    const size_t first = record.find('<');
    const size_t last = record.rfind('>');
    if (first == std::string_view::npos || last == std::string_view::npos || last < first)
        return {};
    return record.substr(first, last - first + 1);
}

std::string projectFileText(const App& app) {
    return layOut(app).utf8();
}

std::string projectFileText(const App& app, const std::vector<int>& methods,
                            const std::vector<int>& links) {
    return layOut(app, Chosen(app.store.itemList, &methods), Chosen(app.store.linkList, &links))
        .utf8();
}

bool writeProjectFile(App& app, const std::string& fileName, const std::string& folder) {
    const std::string path = folder + fileName;
    const LineWriter text = layOut(app);
    bool lossy = false;
    const std::string bytes = text.bytes(&lossy);
    // The text is read back while the file is written: both only read the plan. Without a
    // thread to spare it is read back afterwards.
    std::future<std::vector<std::string>> notComingBack =
        std::async(std::launch::async | std::launch::deferred,
                   [&app, &text] { return textsNotComingBack(app, text.utf8()); });
    std::string reason;
    if (!writeFileSafely(path, bytes, &reason, Links::Follow, Backup::KeepPrevious)) {
        notComingBack.wait();
        app.toolkit.messageBox("Prosjektet kunne ikke lagres i filen '" + path + "'.\n" + reason +
                                   "\nEndringene er ikke lagret.",
                               "", MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    app.state.isSaved = true;
    reportDoubtfulTexts(app, lossy, notComingBack.get());
    return true;
}

std::optional<TextBuffer> readProjectBuffer(const std::string& path, std::string* reason) {
    if (!fileExists(path))
        return TextBuffer();
    std::optional<TextBuffer> bytes = readFileOnThreads(path, reason);
    if (!bytes)
        return std::nullopt;
    return decodeCp1252OnThreads(std::move(*bytes));
}

std::optional<std::string> readProjectText(const std::string& path, std::string* reason) {
    const std::optional<TextBuffer> text = readProjectBuffer(path, reason);
    if (!text)
        return std::nullopt;
    return std::string(text->view());
}

namespace {

// The links a redraw would remove, removed without drawing: those naming a cell the plan does
// not have, and empty ones.
void removeLinksToMissingCells(App& app) {
    Store& store = app.store;
    const size_t links = static_cast<size_t>(store.linkList.count());
    // The links are looked up on threads, a chunk each; only the store's changes are made here.
    constexpr size_t kLinksPerChunk = 4096;
    const size_t chunks = (links + kLinksPerChunk - 1) / kLinksPerChunk;
    if (chunks == 0)
        return;
    std::vector<char> missing(links, 0);
    store.itemNamesVersion(); // the lookups on threads need it asked first
    doEveryChunk(chunks, [&](size_t chunk) {
        const size_t end = std::min(links, (chunk + 1) * kLinksPerChunk);
        for (size_t j = chunk * kLinksPerChunk; j < end; ++j) {
            const LinkEnds ends = linkEndsOnThreads(app, static_cast<int>(j));
            // An empty record goes too, as a redraw purges it.
            missing[j] = store.linkList.line(static_cast<int>(j)).empty() ||
                         (ends.named && (ends.source < 0 || ends.target < 0));
        }
    });
    bool removed = false;
    for (size_t j = 0; j < links; ++j)
        if (missing[j]) {
            store.linkList.replace(static_cast<int>(j), "");
            store.linkSizeList.replace(static_cast<int>(j), "");
            removed = true;
        }
    if (removed)
        purgeEmptyLinks(app);
}

// The methods and links go in a thousand at a time, each slice one change of every list, and
// the bar moves on after each slice.
void addScanned(App& app, ScannedProject& project) {
    constexpr size_t kPerSlice = 1024;
    std::vector<ScannedMethod>& methods = project.methods;
    std::vector<std::string>& links = project.links;
    const auto total = static_cast<std::int64_t>(methods.size() + links.size());
    std::int64_t done = 0;
    reportOpenProgress(app, OpenStep::Adding, done, total);
    const auto added = [&](size_t count) {
        done += static_cast<std::int64_t>(count);
        reportOpenProgress(app, OpenStep::Adding, done, total);
    };
    for (size_t first = 0; first < methods.size(); first += kPerSlice) {
        const size_t end = std::min(methods.size(), first + kPerSlice);
        std::vector<std::string> records, descriptions;
        records.reserve(end - first);
        descriptions.reserve(end - first);
        for (size_t k = first; k < end; ++k) {
            records.push_back(std::move(methods[k].record));
            descriptions.push_back(std::move(methods[k].longDescription));
        }
        app.store.addMethods(std::move(records), std::move(descriptions));
        added(end - first);
    }
    for (size_t first = 0; first < links.size(); first += kPerSlice) {
        const size_t end = std::min(links.size(), first + kPerSlice);
        app.store.addLoadedLinks({std::make_move_iterator(links.begin() + first),
                                  std::make_move_iterator(links.begin() + end)});
        added(end - first);
    }
    // The texts have moved into the store; what is left of the lists would stay while the
    // board is drawn, when a big plan needs its memory most.
    std::vector<ScannedMethod>().swap(methods);
    std::vector<std::string>().swap(links);
}

void loadScannedProject(App& app, ScannedProject project, BoardAfterLoad board) {
    Store& store = app.store;
    State& s = app.state;
    store.clearLists();
    store.projectName = std::move(project.projectName);
    store.projectDescription = std::move(project.projectDescription);
    s.minimumCellWidth = project.minimumCellWidth;
    s.maximumCellWidth = project.maximumCellWidth;
    s.nameFontSize = project.nameFontSize;
    s.infoFontSize = project.infoFontSize;
    // A file without a font name would leave the board without a typeface; keep the one in force.
    if (!project.fontName.empty())
        app.canvas.setFontName(std::move(project.fontName));
    if (project.settingsInvalid()) {
        app.toolkit.messageBox(
            "Det oppstod problemer under parsing. Dokumentet vil antakelig ikke vises riktig.", "",
            MessageIcon::Exclamation, MessageButtons::Ok);
        readConfig(app);
    }
    addScanned(app, project);
    // The old selection names lines of the lists just replaced.
    s.selectedCell = -1;
    s.alsoSelectedCells.clear();
    s.selectedLink = -1;
    s.isSaved = true;
    if (board == BoardAfterLoad::NotLaidOut) {
        removeLinksToMissingCells(app);
        return;
    }
    compressBoard(app);
    redrawAll(app);
}

} // namespace

namespace {

// The records are copies once the text is scanned: release lets it go before the board is
// drawn.
template <typename Release>
void loadScannedText(App& app, std::string_view doc, Release release, BoardAfterLoad board) {
    reportOpenProgress(app, OpenStep::Scanning, 0, 1);
    ScannedProject project = scanProjectText(doc);
    release();
    loadScannedProject(app, std::move(project), board);
}

} // namespace

void loadProjectText(App& app, std::string_view doc) {
    loadScannedText(
        app, doc, [] {}, BoardAfterLoad::Drawn);
}

void loadAndReleaseProjectText(App& app, std::string&& doc) {
    loadAndReleaseProjectText(app, std::move(doc), BoardAfterLoad::Drawn);
}

void loadAndReleaseProjectText(App& app, std::string&& doc, BoardAfterLoad board) {
    loadScannedText(
        app, doc, [&doc] { std::string().swap(doc); }, board);
}

void loadAndReleaseProjectText(App& app, TextBuffer&& doc, BoardAfterLoad board) {
    loadScannedText(
        app, doc.view(), [&doc] { doc.release(); }, board);
}

bool readProjectFile(App& app, const std::string& path, std::string* reason) {
    const OpenProgress progress(app, path);
    std::optional<TextBuffer> doc = readProjectBuffer(path, reason);
    if (!doc)
        return false;
    loadAndReleaseProjectText(app, std::move(*doc));
    return true;
}

} // namespace virlo
