// What a saved picture of the board is asked to be: its format, the part of the board it
// shows, at which resolution and on which background, what names each cell's drawing in a
// vector picture, and who watches it being made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace virlo {

enum class PictureFormat { Bmp, Png, Svg, Pdf };

enum class PictureBackground {
    Board, // the board's own colour, as the window shows it
    White,
    None, // transparent in PNG and SVG; white in PDF, which has no transparent page
};

// The part of the board a picture shows, in pixels at its resolution, measured from the
// board's top-left corner (board unit 0, 0). The picture is width × height pixels; pixel
// (0, 0) of the picture is pixel (left, top) of the board painted at pixelsPerMm.
struct PictureFrame {
    double pixelsPerMm = 96 / 25.4;
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    PictureBackground background = PictureBackground::Board;
};

// Told how far a picture has come, always on the thread that asked for the picture (so a
// progress window may let events run); answering false cancels it,
// and the writer then stops, leaves no file and keeps the one that was there.
class PictureProgress {
public:
    virtual ~PictureProgress() = default;
    virtual bool advance(std::int64_t done, std::int64_t total) = 0;
};

struct PictureRequest {
    PictureFormat format = PictureFormat::Png;
    PictureFrame frame;
    // The tooltip text of the drawing of the layer with this key (a cell's index): its name
    // and summary. Empty, or a key it gives nothing for, gives the drawing no title.
    std::function<std::string(std::uint64_t layer)> titleOf;
    PictureProgress* progress = nullptr; // may be null
};

} // namespace virlo
