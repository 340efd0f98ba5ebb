// An ordered list of text lines, indexed from 0, as the document store keeps its records.
// Reading outside the list gives the empty text. Every change bumps a version number, so
// indexes derived from the list know when to rebuild.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace virlo {

class TextList {
public:
    int count() const { return static_cast<int>(lines_.size()); }
    const std::string& line(int i) const;
    void replace(int i, std::string text);
    void append(std::string text);
    void remove(int i);
    void clear();
    const std::vector<std::string>& lines() const { return lines_; }
    std::uint64_t version() const { return version_; }

private:
    std::vector<std::string> lines_;
    std::uint64_t version_ = 0;
};

} // namespace virlo
