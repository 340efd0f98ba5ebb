// The board as a PDF document of one page the picture's size, its content compressed and its texts
// kept as text.
#pragma once

#include <string>

#include "platform/picturerequest.h"
#include "platform/surface.h"

namespace virlo {

// Writes the part of the board the request's frame shows to path, through a file that replaces
// the target only when complete. False with a Norwegian reason when it cannot be written or was
// cancelled; the file that was there then stays as it was.
bool writePdfPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason);

} // namespace virlo
