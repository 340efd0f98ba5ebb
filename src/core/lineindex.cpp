#include "core/lineindex.h"

#include "core/codec.h"

namespace virlo {

std::string LineIndex::keyOf(const std::string& line) const {
    return keyTag_.empty() ? line : getTagValue(line, keyTag_);
}

void LineIndex::add(const std::string& line, int index) {
    if (wins_ == Wins::First)
        indexOf_.try_emplace(keyOf(line), index);
    else
        indexOf_.insert_or_assign(keyOf(line), index);
}

int LineIndex::find(const TextList& list, std::string_view key) {
    const int n = list.count();
    if (version_ != list.version()) {
        // One change that added one line can only have been an append.
        if (version_ + 1 == list.version() && count_ + 1 == n) {
            add(list.lines().back(), n - 1);
        } else {
            indexOf_.clear();
            for (int i = 0; i < n; ++i)
                add(list.lines()[static_cast<size_t>(i)], i);
        }
        version_ = list.version();
        count_ = n;
    }
    auto it = indexOf_.find(key);
    return it == indexOf_.end() ? -1 : it->second;
}

} // namespace virlo
