#include "core/textlist.h"

namespace virlo {
namespace {
const std::string kEmpty;
}

const std::string& TextList::line(int i) const {
    if (i < 0 || i >= count())
        return kEmpty;
    return lines_[static_cast<size_t>(i)];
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
    logChange(i);
}

void TextList::append(std::string text) {
    lines_.push_back(std::move(text));
    logChange(count() - 1);
}

void TextList::remove(int i) {
    if (i < 0 || i >= count())
        return;
    lines_.erase(lines_.begin() + i);
    logChange(kRescan);
}

void TextList::clear() {
    lines_.clear();
    logChange(kRescan);
}

bool TextList::changedSince(std::uint64_t since, std::vector<int>& indices) const {
    indices.clear();
    if (since > version_ || version_ - since > log_.size())
        return false;
    for (size_t k = log_.size() - static_cast<size_t>(version_ - since); k < log_.size(); ++k) {
        if (log_[k] == kRescan)
            return false;
        indices.push_back(log_[k]);
    }
    return true;
}

} // namespace virlo
