#include "platform/qt/retainedpicture.h"

#include <QPainter>

#include "platform/qt/surfacepainter.h"

namespace virlo {

const QImage& RetainedPicture::over(const Surface& surface, double pixelsPerMm,
                                    const QRect& area) {
    const DisplayList& picture = surface.picture();
    // A clear (a redraw) may have changed anything already painted; so may another area,
    // resolution, board unit or background.
    const bool fresh = area != area_ || pixelsPerMm != pixelsPerMm_ ||
                       surface.unitLength() != unitLength_ ||
                       surface.backgroundColor() != background_ ||
                       picture.clears() != clears_ || picture.opCount() < painted_;
    if (!fresh && picture.opCount() == painted_)
        return image_;
    if (fresh) {
        if (image_.size() != area.size())
            image_ = QImage(area.size(), QImage::Format_RGB32);
        image_.fill(toQColor(surface.backgroundColor()));
        area_ = area;
        pixelsPerMm_ = pixelsPerMm;
        unitLength_ = surface.unitLength();
        background_ = surface.backgroundColor();
        clears_ = picture.clears();
        painted_ = 0;
    }
    QPainter painter(&image_);
    painter.translate(-area.topLeft());
    if (painted_ == 0)
        paintSurface(painter, surface, pixelsPerMm, QRectF(area));
    else
        paintSurfaceFrom(painter, surface, pixelsPerMm, QRectF(area), painted_);
    painted_ = picture.opCount();
    return image_;
}

} // namespace virlo
