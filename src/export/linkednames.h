// The plan's links grouped by method name in one pass over linkList: for each name the methods
// it uses and the methods that use it, in linkList order, as the link records name them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace virlo {

class Store;

class LinkedNames {
public:
    explicit LinkedNames(const Store& store);
    LinkedNames(const LinkedNames&) = delete;
    LinkedNames& operator=(const LinkedNames&) = delete;

    // linkTarget of every link whose linkSource is name.
    std::span<const std::string_view> targetsOf(std::string_view name) const;
    // linkSource of every link whose linkTarget is name.
    std::span<const std::string_view> sourcesOf(std::string_view name) const;

private:
    std::span<const std::string_view> listOf(std::string_view name,
                                             const std::vector<std::uint32_t>& start,
                                             const std::vector<std::string_view>& lists) const;

    // Every name the links hold, once each, one after the other; the views below point into it.
    std::string names_;
    std::unordered_map<std::string_view, std::uint32_t> idOf_;
    // The lists of every name in a row, name by name: those of the name with id n are
    // [start[n], start[n + 1]).
    std::vector<std::uint32_t> usesStart_, usersStart_;
    std::vector<std::string_view> uses_, users_;
};

} // namespace virlo
