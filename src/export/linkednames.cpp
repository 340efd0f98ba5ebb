#include "export/linkednames.h"

#include "core/codec.h"
#include "core/store.h"

namespace virlo {

LinkedNames::LinkedNames(const Store& store) {
    for (const std::string& link : store.linkList.lines()) {
        std::string source = getTagValue(link, "linkSource");
        std::string target = getTagValue(link, "linkTarget");
        byName_[source].uses.push_back(target);
        byName_[target].users.push_back(std::move(source));
    }
}

const LinkedNames::Lists& LinkedNames::listsOf(const std::string& name) const {
    static const Lists none;
    auto it = byName_.find(name);
    return it == byName_.end() ? none : it->second;
}

const std::vector<std::string>& LinkedNames::targetsOf(const std::string& name) const {
    return listsOf(name).uses;
}

const std::vector<std::string>& LinkedNames::sourcesOf(const std::string& name) const {
    return listsOf(name).users;
}

} // namespace virlo
