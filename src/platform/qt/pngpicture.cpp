#include "platform/qt/pngpicture.h"

namespace virlo {

bool writePngPicture(const Surface&, const PictureRequest&, const std::string&,
                     std::string* reason) {
    if (reason)
        *reason = "Formatet er ikke ferdig.";
    return false;
}

} // namespace virlo
