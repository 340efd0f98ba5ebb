// The plan's links grouped by method name in one pass over linkList: for each name the methods
// it uses and the methods that use it, in linkList order, as the link records name them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace virlo {

class Store;

class LinkedNames {
public:
    explicit LinkedNames(const Store& store);

    // linkTarget of every link whose linkSource is name.
    const std::vector<std::string>& targetsOf(const std::string& name) const;
    // linkSource of every link whose linkTarget is name.
    const std::vector<std::string>& sourcesOf(const std::string& name) const;

private:
    struct Lists {
        std::vector<std::string> uses;
        std::vector<std::string> users;
    };
    const Lists& listsOf(const std::string& name) const;

    std::unordered_map<std::string, Lists> byName_;
};

} // namespace virlo
