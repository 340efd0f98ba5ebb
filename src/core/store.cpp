/*
 * Keeps parallel lists in step, so that one index reaches a method's record, box and long
 * description, or a link's record and box. Adding puts a placeholder box beside each new record,
 * and removing takes the same index from each list. The long descriptions may run shorter or
 * longer than the items, so they are written by slot rather than simply appended. Lookups hand the
 * current list to an index that answers for it.
 */
#include "core/store.h"

#include "core/codec.h"
#include "core/records.h"

namespace virlo {

const std::string& Store::getLongDescription(int i) const {
    return longDescriptions_.line(i);
}

void Store::setLongDescription(int i, std::string text) {
    if (i < 0)
        return;
    // Empty slots fill the gap below i: with 2 slots and i = 4, slots 2 and 3 become empty and the
    // text lands in 4.
    while (longDescriptions_.count() < i)
        longDescriptions_.append({});
    if (i == longDescriptions_.count())
        longDescriptions_.append(std::move(text));
    else
        longDescriptions_.replace(i, std::move(text));
}

void Store::removeLongDescription(int i) {
    longDescriptions_.remove(i);
}

void Store::clearLongDescriptions() {
    longDescriptions_.clear();
}

int Store::firstItemIndexOf(std::string_view record) const {
    return firstItemByRecord_.find(itemList, record);
}

int Store::lastItemIndexNamed(std::string_view name) const {
    return lastItemByName_.find(itemList, name);
}

int Store::firstLinkIndexOf(std::string_view record) const {
    return firstLinkByRecord_.find(linkList, record);
}

void Store::addMethod(std::string record, std::string longDescription) {
    itemList.append(std::move(record));
    setLongDescription(itemList.count() - 1, std::move(longDescription));
    sizeList.append(std::string(kPlainBoxPlaceholder));
}

void Store::addMethods(std::vector<std::string> records, std::vector<std::string> descriptions) {
    const int first = itemList.count();
    // Counted before records is moved from, as its size can't be relied on afterwards;
    // descriptions is then cut or padded with empty texts to match.
    const size_t added = records.size();
    descriptions.resize(added);
    itemList.appendAll(std::move(records));
    // Slots a list cut shorter left behind are set over, as setLongDescription sets them.
    size_t k = 0;
    // With 3 items, 5 slots and 4 new methods, slots 3 and 4 are replaced, k ends at 2, and the
    // other two descriptions are appended as 5 and 6.
    for (; k < added && first + static_cast<int>(k) < longDescriptions_.count(); ++k)
        longDescriptions_.replace(first + static_cast<int>(k), std::move(descriptions[k]));
    while (longDescriptions_.count() < first)
        longDescriptions_.append({});
    descriptions.erase(descriptions.begin(), descriptions.begin() + static_cast<std::ptrdiff_t>(k));
    longDescriptions_.appendAll(std::move(descriptions));
    sizeList.appendAll(std::vector<std::string>(added, std::string(kPlainBoxPlaceholder)));
}

void Store::addLoadedLinks(std::vector<std::string> records) {
    const size_t added = records.size();
    linkList.appendAll(std::move(records));
    linkSizeList.appendAll(std::vector<std::string>(added, std::string(kPlainBoxPlaceholder)));
}

void Store::removeMethod(int i) {
    if (i < 0 || i >= itemList.count())
        return;
    itemList.remove(i);
    sizeList.remove(i);
    removeLongDescription(i);
}

void Store::removeMethods(const std::vector<bool>& remove) {
    itemList.removeMarked(remove);
    sizeList.removeMarked(remove);
    longDescriptions_.removeMarked(remove);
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

// The long descriptions stay; methods added later write over their slots from 0 up.
void Store::clearLists() {
    itemList.clear();
    sizeList.clear();
    linkList.clear();
    linkSizeList.clear();
}

} // namespace virlo
