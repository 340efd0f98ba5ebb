// The document store: the one open project as four parallel lists of tagged records, the
// long description of every method, and the project's name and description.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lineindex.h"
#include "core/textlist.h"

namespace virlo {

class Store {
public:
    Store() = default;
    Store(const Store&) = delete; // one project per program; nothing copies it
    Store& operator=(const Store&) = delete;

    TextList itemList;     // item records, one per method cell
    TextList sizeList;     // box record of each cell as last drawn, parallel to itemList
    TextList linkList;     // link records
    TextList linkSizeList; // box record of each link as last drawn, parallel to linkList

    std::string projectName;
    std::string projectDescription;

    // Slot i holds the procedure text of the method on line i of itemList.
    const std::string& getLongDescription(int i) const;
    void setLongDescription(int i, std::string text);
    // Called after line i has left itemList: the later slots move down by one.
    void removeLongDescription(int i);
    void clearLongDescriptions();
    // The slots as a list, so its changes are told as those of the record lists are; slots
    // past its end read as empty.
    const TextList& longDescriptionList() const { return longDescriptions_; }
    TextList& longDescriptionList() { return longDescriptions_; }

    // Index of the first line of itemList equal to record, or -1: the answer of a scan from the
    // top, from an index that follows the list.
    int firstItemIndexOf(std::string_view record) const;
    // Index of the last item whose methodName equals name, or -1 (later matches win).
    int lastItemIndexNamed(std::string_view name) const;
    // The same from several threads at once, while itemList does not change and after
    // itemNamesVersion has been asked since it last changed.
    int lastItemIndexNamedOnThreads(std::string_view name) const {
        return lastItemByName_.findAsFollowed(name);
    }
    // Changes whenever lastItemIndexNamed may answer differently for some name: the same
    // number means every name is found where it was.
    std::uint64_t itemNamesVersion() const { return lastItemByName_.answersVersion(itemList); }
    // Whether item i is the one lastItemIndexNamed finds for its own name.
    bool isLastItemOfItsName(int i) const { return lastItemByName_.isFound(itemList, i); }
    // Index of the first line of linkList equal to record, or -1.
    int firstLinkIndexOf(std::string_view record) const;

    // The four lists emptied, as a new project or a load begins.
    void clearLists();

    // The store's own sequences, which keep the parallel lists in step.
    // A method gets the plain placeholder box until it is first drawn.
    void addMethod(std::string record, std::string longDescription);
    // Its box and long description go with it; later long descriptions move down.
    void removeMethod(int i);
    // Every method i with remove[i] set, in one pass over each list.
    void removeMethods(const std::vector<bool>& remove);
    // A link made by the user gets the tagged placeholder box, one read from a file the plain one.
    void addLink(std::string record);
    void addLoadedLink(std::string record);
    // Many at once, as an open adds what it read: the same as addMethod or addLoadedLink for
    // each in turn (descriptions[k] goes with records[k]), with one change of each list.
    void addMethods(std::vector<std::string> records, std::vector<std::string> descriptions);
    void addLoadedLinks(std::vector<std::string> records);
    void removeLink(int j);

private:
    TextList longDescriptions_;

    // Derived from the lists, so kept out of the const interface's way.
    mutable LineIndex firstItemByRecord_{LineIndex::Wins::First};
    mutable LineIndex lastItemByName_{LineIndex::Wins::Last, "methodName"};
    mutable LineIndex firstLinkByRecord_{LineIndex::Wins::First};
};

} // namespace virlo
