// One door to every saved picture of the board: the request's format picks the writer.
#pragma once

#include <string>

#include "platform/picturerequest.h"
#include "platform/surface.h"

namespace virlo {

// A BMP is the whole board at pixelsPerMm, whatever the frame says, as it always has been; the
// other formats show the request's frame. False with a Norwegian reason when the picture cannot
// be written or was cancelled, and the file that was there stays.
bool writeSurfacePicture(const Surface& surface, const PictureRequest& request,
                         const std::string& path, std::string* reason);

} // namespace virlo
