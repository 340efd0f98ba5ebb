// Project files no user should ever have, made on the spot: random and NUL bytes, huge lines,
// nested and unclosed tags, cut files, numbers at and past the ends of their ranges, huge
// texts and huge plans. The robustness test and the hostile-file benchmark share them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/records.h"

namespace virlo::test {

// The header numbers as they stand between their tags.
struct PlanHeader {
    std::string minimumCellWidth = " 25";
    std::string maximumCellWidth = " 50";
    std::string nameFontSize = " 6";
    std::string infoFontSize = " 4";
    std::string fontName = "Arial";
};

// A project file's bytes laid out as the writer lays them out, from given record texts.
std::string planBytes(const PlanHeader& header, const std::vector<ItemFields>& methods,
                      const std::vector<std::pair<std::string, std::string>>& links,
                      const std::string& longDescription = "");

// methods cells named m0, m1, … on a grid, and links from each to the next (wrapping round).
std::string gridPlanBytes(int methods, int links);

struct HostileFile {
    std::string name;
    std::function<std::string()> bytes;
    bool parsingMessage; // whether the reader says the settings could not be read
    int methods;         // methods loaded, or -1 where any number will do
};

std::vector<HostileFile> hostileFiles();

} // namespace virlo::test
