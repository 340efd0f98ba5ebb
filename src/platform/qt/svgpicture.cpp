#include "platform/qt/svgpicture.h"

namespace virlo {

bool writeSvgPicture(const Surface&, const PictureRequest&, const std::string&,
                     std::string* reason) {
    if (reason)
        *reason = "Formatet er ikke ferdig.";
    return false;
}

} // namespace virlo
