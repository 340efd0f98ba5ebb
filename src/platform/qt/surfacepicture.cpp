/*
 * Hands a surface to the writer that matches the request's format and passes that writer's result
 * and reason straight back.
 */
#include "platform/qt/surfacepicture.h"

#include "platform/qt/pdfpicture.h"
#include "platform/qt/pngpicture.h"
#include "platform/qt/surfacebitmap.h"
#include "platform/qt/svgpicture.h"

namespace virlo {

bool writeSurfacePicture(const Surface& surface, const PictureRequest& request,
                         const std::string& path, std::string* reason) {
    switch (request.format) {
    case PictureFormat::Bmp:
        // Only the resolution goes along, so the request's progress and cancelling cannot reach
        // this writer.
        return writeSurfaceBitmap(surface, request.frame.pixelsPerMm, path, reason);
    case PictureFormat::Png:
        return writePngPicture(surface, request, path, reason);
    case PictureFormat::Svg:
        return writeSvgPicture(surface, request, path, reason);
    case PictureFormat::Pdf:
        return writePdfPicture(surface, request, path, reason);
    }
    // Reached only when format holds none of the values above; nothing is written then.
    return false;
}

} // namespace virlo
