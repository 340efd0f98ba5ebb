// The board as a PNG image, painted in bands of bounded height on several threads and compressed as
// it goes, so a picture of any size PNG can hold is written in bounded memory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/picturerequest.h"
#include "platform/surface.h"

namespace virlo {

// How the picture is cut and shared out: the pixels a band holds at most (at least one row) and
// the threads that paint at most, 0 for as many as the processors allow, up to 8. Memory may
// hold the bands to fewer rows and fewer threads.
struct PngBanding {
    std::int64_t bandPixels = 16LL * 1024 * 1024;
    unsigned threads = 0;
};

// Writes the part of the board the request's frame shows to path, through a file that replaces
// the target only when complete. False with a Norwegian reason when it cannot be written or was
// cancelled; the file that was there then stays as it was.
bool writePngPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason, const PngBanding& banding = {});

} // namespace virlo
