#include "export/linkednames.h"

#include "core/codec.h"
#include "core/store.h"

namespace virlo {
namespace {

// Lays the pairs (owner, item) out as one list per owner, in the pairs' order: the owners'
// lists follow one another and start[n] is where owner n's begins.
void groupByOwner(const std::vector<std::uint32_t>& owners,
                  const std::vector<std::string_view>& items, size_t ownerCount,
                  std::vector<std::uint32_t>& start, std::vector<std::string_view>& grouped) {
    start.assign(ownerCount + 1, 0);
    for (std::uint32_t owner : owners)
        ++start[owner + 1];
    for (size_t n = 0; n < ownerCount; ++n)
        start[n + 1] += start[n];
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    grouped.resize(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        grouped[next[owners[k]]++] = items[k];
}

} // namespace

LinkedNames::LinkedNames(const Store& store) {
    const auto& links = store.linkList.lines();
    std::vector<std::string_view> sourceNames, targetNames;
    sourceNames.reserve(links.size());
    targetNames.reserve(links.size());
    size_t bytes = 0;
    for (const std::string& link : links) {
        sourceNames.push_back(tagValueIn(link, "linkSource"));
        targetNames.push_back(tagValueIn(link, "linkTarget"));
        bytes += sourceNames.back().size() + targetNames.back().size();
    }
    // The names are copied into one buffer, reserved first so that no view into it moves; the
    // lists then hold views of the copies, not of the records.
    names_.reserve(bytes);
    idOf_.reserve(links.size());
    auto keep = [&](std::string_view& name) {
        auto found = idOf_.find(name);
        if (found == idOf_.end()) {
            const size_t at = names_.size();
            names_.append(name);
            found = idOf_
                        .emplace(std::string_view(names_.data() + at, name.size()),
                                 static_cast<std::uint32_t>(idOf_.size()))
                        .first;
        }
        name = found->first;
        return found->second;
    };
    std::vector<std::uint32_t> sources, targets;
    sources.reserve(links.size());
    targets.reserve(links.size());
    for (size_t k = 0; k < links.size(); ++k) {
        sources.push_back(keep(sourceNames[k]));
        targets.push_back(keep(targetNames[k]));
    }
    groupByOwner(sources, targetNames, idOf_.size(), usesStart_, uses_);
    groupByOwner(targets, sourceNames, idOf_.size(), usersStart_, users_);
}

std::span<const std::string_view>
LinkedNames::listOf(std::string_view name, const std::vector<std::uint32_t>& start,
                    const std::vector<std::string_view>& lists) const {
    const auto found = idOf_.find(name);
    if (found == idOf_.end())
        return {};
    const std::uint32_t n = found->second;
    return {lists.data() + start[n], lists.data() + start[n + 1]};
}

std::span<const std::string_view> LinkedNames::targetsOf(std::string_view name) const {
    return listOf(name, usesStart_, uses_);
}

std::span<const std::string_view> LinkedNames::sourcesOf(std::string_view name) const {
    return listOf(name, usersStart_, users_);
}

} // namespace virlo
