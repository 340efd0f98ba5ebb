#include "core/textlist.h"

#include <atomic>

namespace virlo {
namespace {
const std::string kEmpty;
}

const std::string& TextList::line(int i) const {
    if (i < 0 || i >= count())
        return kEmpty;
    return lines_[static_cast<size_t>(i)];
}

std::uint64_t TextList::newStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TextList::logChange(int index) {
    ++version_;
    if (log_.size() == kLogSize)
        log_.pop_front();
    log_.push_back(index);
}

void TextList::replace(int i, std::string text) {
    if (i < 0 || i >= count())
        return;
    lines_[static_cast<size_t>(i)] = std::move(text);
    stamps_[static_cast<size_t>(i)] = newStamp();
    logChange(i);
}

void TextList::append(std::string text) {
    lines_.push_back(std::move(text));
    stamps_.push_back(newStamp());
    logChange(count() - 1);
}

void TextList::remove(int i) {
    if (i < 0 || i >= count())
        return;
    lines_.erase(lines_.begin() + i);
    stamps_.erase(stamps_.begin() + i);
    logChange(kRescan - 1 - i);
}

void TextList::removeMarked(const std::vector<bool>& remove) {
    size_t kept = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i < remove.size() && remove[i])
            continue;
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
    logChange(kRescan);
}

void TextList::clear() {
    lines_.clear();
    stamps_.clear();
    logChange(kRescan);
}

bool TextList::changesSince(std::uint64_t since, std::vector<Change>& changes) const {
    changes.clear();
    if (since > version_ || version_ - since > log_.size())
        return false;
    for (size_t k = log_.size() - static_cast<size_t>(version_ - since); k < log_.size(); ++k) {
        const int entry = log_[k];
        if (entry == kRescan)
            return false;
        changes.push_back(entry >= 0 ? Change{entry, false} : Change{kRescan - 1 - entry, true});
    }
    return true;
}

} // namespace virlo
