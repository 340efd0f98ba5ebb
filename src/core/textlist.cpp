/*
 * Edits a list of lines and records what changed. An edit tells the observer while the old text
 * still stands, then changes lines_ and stamps_ alike so that they stay parallel, and last logs
 * the change; a single-line edit with an index out of range does nothing. Single-line edits log an
 * exact entry, while batch edits log Unknown, which makes changesSince answer false. The stamp
 * counter is shared by all lists in the process.
 */
#include "core/textlist.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace virlo {
namespace {
// line() returns a reference, so the empty text must outlive the call.
const std::string kEmpty;
std::atomic<std::uint64_t> lastStamp{0};
} // namespace

const std::string& TextList::line(int i) const {
    if (i < 0 || i >= count())
        return kEmpty;
    return lines_[static_cast<size_t>(i)];
}

// fetch_add gives the value before the addition, so the first stamp is 1 and 0 stays free for an
// index outside the list. Relaxed order is enough, as the numbers need only be unique.
std::uint64_t TextList::newStamp() {
    return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint64_t TextList::lastStampGiven() {
    return lastStamp.load(std::memory_order_relaxed);
}

void TextList::logChange(Change change) {
    ++version_;
    // Dropping the oldest entry bounds the log; what is left is still the unbroken run of changes
    // up to version_.
    if (log_.size() == kLogSize)
        log_.pop_front();
    log_.push_back(change);
}

void TextList::replace(int i, std::string text) {
    if (i < 0 || i >= count())
        return;
    if (observer_)
        observer_->replacing(*this, i, text);
    lines_[static_cast<size_t>(i)] = std::move(text);
    stamps_[static_cast<size_t>(i)] = newStamp();
    logChange({i, Change::Kind::Set});
}

void TextList::append(std::string text) {
    if (observer_)
        observer_->inserting(*this, count(), text);
    lines_.push_back(std::move(text));
    stamps_.push_back(newStamp());
    logChange({count() - 1, Change::Kind::Set});
}

void TextList::appendAll(std::vector<std::string> texts) {
    if (texts.empty())
        return;
    if (observer_)
        for (size_t k = 0; k < texts.size(); ++k)
            observer_->inserting(*this, count() + static_cast<int>(k), texts[k]);
    // The stamps are taken as one run: each line still gets one no other text has.
    const std::uint64_t first = lastStamp.fetch_add(texts.size(), std::memory_order_relaxed) + 1;
    // Reserving just the needed size could copy the whole list on each small call. With capacity
    // 100, 98 stamps and 5 new texts, this reserves 200, not 103.
    if (stamps_.capacity() < stamps_.size() + texts.size())
        stamps_.reserve(std::max(stamps_.size() + texts.size(), 2 * stamps_.capacity()));
    for (size_t k = 0; k < texts.size(); ++k)
        stamps_.push_back(first + k);
    // Grown as appending one by one grows it, so that many appends of a few cost no more.
    if (lines_.capacity() < lines_.size() + texts.size())
        lines_.reserve(std::max(lines_.size() + texts.size(), 2 * lines_.capacity()));
    std::move(texts.begin(), texts.end(), std::back_inserter(lines_));
    logChange({-1, Change::Kind::Unknown});
}

void TextList::insert(int i, std::string text) {
    if (i < 0 || i > count())
        return;
    // At the end no later line moves, so append logs Set instead of Inserted, and it alone tells
    // the observer.
    if (i == count()) {
        append(std::move(text));
        return;
    }
    if (observer_)
        observer_->inserting(*this, i, text);
    lines_.insert(lines_.begin() + i, std::move(text));
    stamps_.insert(stamps_.begin() + i, newStamp());
    logChange({i, Change::Kind::Inserted});
}

void TextList::insertAt(const std::vector<int>& indices, std::vector<std::string> texts) {
    if (indices.empty() || indices.size() != texts.size())
        return;
    const size_t total = lines_.size() + indices.size();
    if (observer_)
        for (size_t k = 0; k < indices.size(); ++k)
            observer_->inserting(*this, indices[k], texts[k]);
    // Merges old and new in one pass: lines A B C with indices {1, 3} and texts X Y become A X B Y
    // C. The indices must ascend strictly and stay below total, since next waits for each in turn.
    std::vector<std::string> lines(total);
    std::vector<std::uint64_t> stamps(total);
    size_t from = 0;
    size_t next = 0;
    for (size_t i = 0; i < total; ++i) {
        if (next < indices.size() && static_cast<size_t>(indices[next]) == i) {
            lines[i] = std::move(texts[next++]);
            stamps[i] = newStamp();
        } else if (from < lines_.size()) {
            lines[i] = std::move(lines_[from]);
            stamps[i] = stamps_[from++];
        }
    }
    lines_ = std::move(lines);
    stamps_ = std::move(stamps);
    logChange({-1, Change::Kind::Unknown});
}

void TextList::remove(int i) {
    if (i < 0 || i >= count())
        return;
    if (observer_)
        observer_->removing(*this, i);
    lines_.erase(lines_.begin() + i);
    stamps_.erase(stamps_.begin() + i);
    logChange({i, Change::Kind::Removed});
}

void TextList::removeMarked(const std::vector<bool>& remove) {
    if (observer_) {
        const size_t n = std::min(remove.size(), lines_.size());
        if (std::find(remove.begin(), remove.begin() + static_cast<std::ptrdiff_t>(n), true) !=
            remove.begin() + static_cast<std::ptrdiff_t>(n))
            observer_->removingMarked(*this, remove);
    }
    size_t kept = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i < remove.size() && remove[i])
            continue;
        // A line already in its place is skipped, since moving a string onto itself may lose its
        // text.
        if (kept != i) {
            lines_[kept] = std::move(lines_[i]);
            stamps_[kept] = stamps_[i];
        }
        ++kept;
    }
    if (kept == lines_.size())
        return;
    lines_.resize(kept);
    stamps_.resize(kept);
    logChange({-1, Change::Kind::Unknown});
}

void TextList::clear() {
    if (observer_)
        observer_->clearing(*this);
    lines_.clear();
    stamps_.clear();
    logChange({-1, Change::Kind::Unknown});
}

bool TextList::changesSince(std::uint64_t since, std::vector<Change>& changes) const {
    changes.clear();
    if (since > version_ || version_ - since > log_.size())
        return false;
    // At version 10 with 10 entries, since 7 reads entries 7, 8 and 9, and since 10 reads none and
    // gives true. On false, changes may already hold some entries, so it is not to be used.
    for (size_t k = log_.size() - static_cast<size_t>(version_ - since); k < log_.size(); ++k) {
        if (log_[k].kind == Change::Kind::Unknown)
            return false;
        changes.push_back(log_[k]);
    }
    return true;
}

} // namespace virlo
