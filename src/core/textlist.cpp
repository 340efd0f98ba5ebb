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

void TextList::replace(int i, std::string text) {
    if (i < 0 || i >= count())
        return;
    lines_[static_cast<size_t>(i)] = std::move(text);
    ++version_;
}

void TextList::append(std::string text) {
    lines_.push_back(std::move(text));
    ++version_;
}

void TextList::remove(int i) {
    if (i < 0 || i >= count())
        return;
    lines_.erase(lines_.begin() + i);
    ++version_;
}

void TextList::clear() {
    lines_.clear();
    ++version_;
}

} // namespace virlo
