#include "board/findindex.h"

#include <algorithm>
#include <unordered_map>

#include "app/app.h"
#include "core/casefold.h"
#include "core/codec.h"
#include "platform/chunkedwork.h"

namespace virlo {
namespace {

// Lines put in or taken out one by one each move every later copy; past this many, finding the
// copies by their stamps in one pass is cheaper.
constexpr size_t kMostShiftsFollowed = 16;
// Lines folded by one thread at a time when many are to be folded.
constexpr size_t kLinesPerChunk = 2048;

} // namespace

size_t FindIndex::foldItem(const std::string& line, std::string& out) {
    appendFoldedCase(tagValueIn(line, "methodName"), out);
    const size_t split = out.size();
    appendFoldedCase(tagValueIn(line, "shortDescription"), out);
    return split;
}

size_t FindIndex::foldProcedure(const std::string& line, std::string& out) {
    appendFoldedCase(line, out);
    return out.size();
}

void FindIndex::follow(const App& app) {
    items_.follow(app.store.itemList);
    procedures_.follow(app.store.longDescriptionList());
}

std::vector<int> FindIndex::cellsHolding(const App& app, std::string_view foldedQuery) {
    std::vector<int> cells;
    if (foldedQuery.empty())
        return cells;
    follow(app);
    const int count = app.store.itemList.count();
    for (int i = 0; i < count; ++i) {
        const auto line = static_cast<size_t>(i);
        if (items_.holds(line, foldedQuery) || procedures_.holds(line, foldedQuery))
            cells.push_back(i);
    }
    return cells;
}

bool FindIndex::FoldedLines::holds(size_t i, std::string_view foldedQuery) const {
    if (i >= spans_.size())
        return false;
    const Span& s = spans_[i];
    const std::string_view text(buffer_);
    return text.substr(s.begin, s.split - s.begin).find(foldedQuery) != std::string_view::npos ||
           text.substr(s.split, s.end - s.split).find(foldedQuery) != std::string_view::npos;
}

void FindIndex::FoldedLines::follow(const TextList& list) {
    if (version_ == list.version())
        return;
    if (!followChanges(list))
        matchUp(list);
    const auto count = static_cast<size_t>(list.count());
    for (size_t i = count; i < spans_.size(); ++i)
        drop(spans_[i]);
    spans_.resize(count);
    stamps_.resize(count, 0);
    std::vector<size_t> stale;
    for (size_t i = 0; i < count; ++i)
        if (stamps_[i] != list.stamp(static_cast<int>(i)))
            stale.push_back(i);
    foldAgain(list, stale);
    if (unused_ > buffer_.size() / 2)
        compact();
    version_ = list.version();
}

void FindIndex::FoldedLines::insertUnfolded(size_t i) {
    spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(i), Span{});
    stamps_.insert(stamps_.begin() + static_cast<std::ptrdiff_t>(i), 0);
}

bool FindIndex::FoldedLines::followChanges(const TextList& list) {
    if (!list.changesSince(version_, changes_))
        return false;
    size_t shifts = 0;
    for (const TextList::Change& c : changes_)
        if (c.kind != TextList::Change::Kind::Set && ++shifts > kMostShiftsFollowed)
            return false;
    for (const TextList::Change& c : changes_) {
        if (c.index < 0)
            return false;
        const auto i = static_cast<size_t>(c.index);
        switch (c.kind) {
        case TextList::Change::Kind::Set:
            // A line set is folded again, as its stamp tells; one appended is new here.
            if (i == spans_.size())
                insertUnfolded(i);
            else if (i > spans_.size())
                return false;
            break;
        case TextList::Change::Kind::Inserted:
            if (i > spans_.size())
                return false;
            insertUnfolded(i);
            break;
        case TextList::Change::Kind::Removed:
            if (i >= spans_.size())
                return false;
            drop(spans_[i]);
            spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(i));
            stamps_.erase(stamps_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        case TextList::Change::Kind::Unknown:
            return false;
        }
    }
    return true;
}

void FindIndex::FoldedLines::matchUp(const TextList& list) {
    std::unordered_map<std::uint64_t, size_t> copyOf;
    copyOf.reserve(stamps_.size());
    for (size_t k = 0; k < stamps_.size(); ++k)
        if (stamps_[k] != 0)
            copyOf.emplace(stamps_[k], k);
    const auto count = static_cast<size_t>(list.count());
    std::vector<Span> spans(count);
    std::vector<std::uint64_t> stamps(count, 0);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto found = copyOf.find(list.stamp(static_cast<int>(i)));
        if (found == copyOf.end())
            continue;
        spans[i] = spans_[found->second];
        stamps[i] = stamps_[found->second];
        kept += spans[i].size();
    }
    spans_ = std::move(spans);
    stamps_ = std::move(stamps);
    if (kept == 0) {
        buffer_.clear();
        unused_ = 0;
    } else {
        unused_ = buffer_.size() - kept;
    }
}

void FindIndex::FoldedLines::foldAgain(const TextList& list, const std::vector<size_t>& lines) {
    // Folds lines[first, end) at the end of out, their spans counted from its start.
    const auto fold = [&](size_t first, size_t end, std::string& out, std::vector<Span>& spans) {
        for (size_t k = first; k < end; ++k) {
            const size_t begin = out.size();
            const size_t split = fold_(list.line(static_cast<int>(lines[k])), out);
            spans.push_back({begin, split, out.size()});
        }
    };
    // The spans made, from lines[first] on, take the place of the old ones; at is where their
    // text was put in the buffer.
    const auto take = [&](size_t first, const std::vector<Span>& spans, size_t at) {
        for (size_t k = 0; k < spans.size(); ++k) {
            const size_t i = lines[first + k];
            drop(spans_[i]);
            spans_[i] = {spans[k].begin + at, spans[k].split + at, spans[k].end + at};
            stamps_[i] = list.stamp(static_cast<int>(i));
        }
    };
    const unsigned threads = processorsToUse();
    if (lines.size() < 2 * kLinesPerChunk || threads < 2) {
        // Folded straight into the buffer: the spans counted from its start are in place.
        std::vector<Span> spans;
        fold(0, lines.size(), buffer_, spans);
        take(0, spans, 0);
        return;
    }
    // A whole plan to fold, just opened: each line is folded on its own, so threads share the
    // lines, each into a buffer of its own that joins the one buffer in line order.
    const size_t chunks = (lines.size() + kLinesPerChunk - 1) / kLinesPerChunk;
    const auto firstOf = [](size_t chunk) { return chunk * kLinesPerChunk; };
    const auto endOf = [&](size_t chunk) { return std::min(firstOf(chunk + 1), lines.size()); };
    std::vector<std::string> texts(chunks);
    std::vector<std::vector<Span>> spans(chunks);
    ChunkedWork work(chunks, static_cast<unsigned>(std::min<size_t>(threads, chunks)) - 1, chunks,
                     [&](unsigned, size_t chunk) {
                         fold(firstOf(chunk), endOf(chunk), texts[chunk], spans[chunk]);
                     });
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        work.waitFor(chunk);
        const size_t at = buffer_.size();
        buffer_ += texts[chunk];
        take(firstOf(chunk), spans[chunk], at);
    }
}

void FindIndex::FoldedLines::compact() {
    std::string buffer;
    buffer.reserve(buffer_.size() - unused_);
    for (Span& s : spans_) {
        const size_t at = buffer.size();
        buffer.append(buffer_, s.begin, s.size());
        s = {at, at + (s.split - s.begin), buffer.size()};
    }
    buffer_ = std::move(buffer);
    unused_ = 0;
}

} // namespace virlo
