#include "core/store.h"

#include "core/codec.h"
#include "core/records.h"

namespace virlo {

std::string Store::getLongDescription(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= longDescriptions_.size())
        return {};
    return longDescriptions_[static_cast<size_t>(i)];
}

void Store::setLongDescription(int i, std::string text) {
    if (i < 0)
        return;
    if (static_cast<size_t>(i) >= longDescriptions_.size())
        longDescriptions_.resize(static_cast<size_t>(i) + 1);
    longDescriptions_[static_cast<size_t>(i)] = std::move(text);
}

void Store::removeLongDescription(int i) {
    if (i < 0 || static_cast<size_t>(i) >= longDescriptions_.size())
        return;
    longDescriptions_.erase(longDescriptions_.begin() + i);
}

void Store::clearLongDescriptions() {
    longDescriptions_.clear();
}

int Store::firstItemIndexOf(std::string_view record) const {
    if (recordIndexVersion_ != itemList.version()) {
        firstIndexByRecord_.clear();
        const auto& lines = itemList.lines();
        for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
            firstIndexByRecord_[lines[static_cast<size_t>(i)]] = i;
        recordIndexVersion_ = itemList.version();
    }
    auto it = firstIndexByRecord_.find(record);
    return it == firstIndexByRecord_.end() ? -1 : it->second;
}

int Store::lastItemIndexNamed(std::string_view name) const {
    if (nameIndexVersion_ != itemList.version()) {
        lastIndexByName_.clear();
        const auto& lines = itemList.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            lastIndexByName_[getTagValue(lines[i], "methodName")] = static_cast<int>(i);
        nameIndexVersion_ = itemList.version();
    }
    auto it = lastIndexByName_.find(std::string(name));
    return it == lastIndexByName_.end() ? -1 : it->second;
}

int Store::firstLinkIndexOf(std::string_view record) const {
    const auto& lines = linkList.lines();
    const int n = linkList.count();
    if (linkIndexVersion_ + 1 == linkList.version() && linkIndexCount_ + 1 == n) {
        // One change that added one line can only have been an append.
        firstIndexByLink_.try_emplace(lines.back(), n - 1);
    } else if (linkIndexVersion_ != linkList.version()) {
        firstIndexByLink_.clear();
        for (int i = 0; i < n; ++i)
            firstIndexByLink_.try_emplace(lines[static_cast<size_t>(i)], i);
    }
    linkIndexVersion_ = linkList.version();
    linkIndexCount_ = n;
    auto it = firstIndexByLink_.find(std::string(record));
    return it == firstIndexByLink_.end() ? -1 : it->second;
}

void Store::addMethod(std::string record, std::string longDescription) {
    itemList.append(std::move(record));
    setLongDescription(itemList.count() - 1, std::move(longDescription));
    sizeList.append(std::string(kPlainBoxPlaceholder));
}

void Store::removeMethod(int i) {
    if (i < 0 || i >= itemList.count())
        return;
    itemList.remove(i);
    sizeList.remove(i);
    removeLongDescription(i);
}

void Store::addLink(std::string record) {
    linkList.append(std::move(record));
    linkSizeList.append(std::string(kTaggedBoxPlaceholder));
}

void Store::addLoadedLink(std::string record) {
    linkList.append(std::move(record));
    linkSizeList.append(std::string(kPlainBoxPlaceholder));
}

void Store::removeLink(int j) {
    if (j < 0 || j >= linkList.count())
        return;
    linkList.remove(j);
    linkSizeList.remove(j);
}

void Store::clearLists() {
    itemList.clear();
    sizeList.clear();
    linkList.clear();
    linkSizeList.clear();
}

} // namespace virlo
