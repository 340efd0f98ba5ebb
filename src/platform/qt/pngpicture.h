// The board as a PNG image, painted in bands of bounded height on several threads and compressed as
// it goes, so a picture of any size PNG can hold is written in bounded memory.
#pragma once

#include <string>

#include "platform/picturerequest.h"
#include "platform/surface.h"

namespace virlo {

// Writes the part of the board the request's frame shows to path, through a file that replaces
// the target only when complete. False with a Norwegian reason when it cannot be written or was
// cancelled; the file that was there then stays as it was.
bool writePngPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason);

} // namespace virlo
