#include "platform/qt/pdfpicture.h"

namespace virlo {

bool writePdfPicture(const Surface&, const PictureRequest&, const std::string&,
                     std::string* reason) {
    if (reason)
        *reason = "Formatet er ikke ferdig.";
    return false;
}

} // namespace virlo
