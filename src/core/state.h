// The application state: every process-wide value the program's procedures read and write,
// with its value before the settings file is read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace virlo {

inline constexpr std::int32_t kWhite = 16777215; // palette colour 15
inline constexpr std::int32_t kBlack = 0;
inline constexpr std::int32_t kRed = 255;
inline constexpr std::int32_t kDarkRed = 128;

struct State {
    float zoomFactor = 2.0f;
    float minimumCellWidth = 25;
    float maximumCellWidth = 50;
    std::int16_t nameFontSize = 6;
    std::int16_t infoFontSize = 4;
    bool doubleDraw = true;
    std::string actionKey = "k";

    // The cell that commands on one cell act on (the editor, the method page, the source of a
    // link): the last cell clicked, or -1.
    int selectedCell = -1;
    // The cells selected together with selectedCell, ascending; selectedCell is not among them.
    std::vector<int> alsoSelectedCells;
    int selectedLink = -1;
    bool cellSelected(int i) const {
        return i == selectedCell ||
               (!alsoSelectedCells.empty() &&
                std::binary_search(alsoSelectedCells.begin(), alsoSelectedCells.end(), i));
    }
    // A left press on empty board, which a move with the left button held turns into a rubber
    // band from dragStartX, dragStartY to the pointer.
    bool bandPressed = false;
    // A plain press on one cell of several selected keeps the others selected for a drag of
    // them all; released without a drop, it leaves that cell alone selected.
    bool collapseAtRelease = false;
    // The drag outline's corner from selectedCell's stored position: 0 for one cell, the
    // corner of the selected boxes' union for several.
    float dragOutlineDX = 0;
    float dragOutlineDY = 0;
    float dragStartX = 0;
    float dragStartY = 0;
    std::int32_t newCellX = 0;
    std::int32_t newCellY = 0;
    std::int32_t currentColor = kWhite;
    std::int32_t currentFillStyle = 0;

    bool isSaved = true;
    std::string currentFileName;   // without folder; empty when the project has no file
    std::string currentFileFolder; // ends with the folder separator; empty when none

    std::string commandLine;
    std::string programDirectory; // ends with the folder separator
    std::string configPath;
    std::string crlfTab = "\r\n\t";
    std::string quoteChar = "\"";
    std::int16_t htmlCellsPerRow = 5;
    std::string tempFolder;

    // Counts every change, so the recovery copy knows whether there is anything new to keep.
    std::uint64_t changeCount = 0;
    void markModified() {
        isSaved = false;
        ++changeCount;
    }
};

} // namespace virlo
