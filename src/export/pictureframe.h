// The part of the board a saved PNG, SVG or PDF shows and its size: by default the cells'
// bounds with a margin, or the whole board; scaled, or fitted to a width or a height.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/picturerequest.h"

namespace virlo {

struct App;

// Board units of empty board kept round the cells.
inline constexpr double kCropMargin = 10;

// How far a picture may be scaled from the zoom the board is laid out at.
inline constexpr double kLeastScale = 0.05;
inline constexpr double kMostScale = 8;

enum class PictureCrop {
    Cells, // the cells' bounds and kCropMargin round them
    Board, // the whole board extent, as the BMP has it
};

struct PictureSizing {
    PictureCrop crop = PictureCrop::Cells;
    PictureBackground background = PictureBackground::Board;
    double scale = 1; // from the zoom the board is laid out at
    // When set, the picture is scaled to this width or height in pixels (the smaller result
    // when both are), keeping its proportions; scale is then not used.
    std::int64_t fitWidth = 0;
    std::int64_t fitHeight = 0;
};

// The frame of the board as it is laid out now, at pixelsPerMm before scaling.
PictureFrame pictureFrameOf(const App& app, double pixelsPerMm, const PictureSizing& sizing);

// Each cell's name and summary by its layer key, for the titles of a vector picture.
std::function<std::string(std::uint64_t layer)> cellTitles(const App& app);

} // namespace virlo
