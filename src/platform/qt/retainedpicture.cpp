#include "platform/qt/retainedpicture.h"

#include <QPainter>
#include <QRegion>

#include "platform/qt/surfacepainter.h"

namespace virlo {

const QImage& RetainedPicture::over(const Surface& surface, double pixelsPerMm, const QRect& area) {
    const DisplayList& picture = surface.picture();
    // A clear (a redraw) may have changed anything already painted; so may another resolution,
    // board unit or background.
    // A board moved in the window, with the same picture or more drawn on it since.
    const bool samePicture = pixelsPerMm == pixelsPerMm_ && surface.unitLength() == unitLength_ &&
                             surface.backgroundColor() == background_ &&
                             picture.clears() == clears_ && picture.opCount() >= painted_;
    if (samePicture && area != area_ && area.size() == area_.size() && area.intersects(area_)) {
        moveTo(surface, area);
        return image_;
    }
    const bool fresh = area != area_ || pixelsPerMm != pixelsPerMm_ ||
                       surface.unitLength() != unitLength_ ||
                       surface.backgroundColor() != background_ || picture.clears() != clears_ ||
                       picture.opCount() < painted_;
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

void RetainedPicture::moveTo(const Surface& surface, const QRect& area) {
    QImage moved(area.size(), QImage::Format_RGB32);
    QPainter painter(&moved);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area_.topLeft() - area.topLeft(), image_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(-area.topLeft());
    // Each uncovered strip is painted as the whole picture would paint it: every operation
    // reaching it, in order, kept from the pixels beside it by the clip.
    for (const QRect& strip : QRegion(area).subtracted(QRegion(area_))) {
        painter.save();
        painter.setClipRect(strip);
        painter.fillRect(strip, toQColor(surface.backgroundColor()));
        paintSurface(painter, surface, pixelsPerMm_, QRectF(strip));
        painter.restore();
    }
    // What was drawn since goes over the kept pixels; the strips have it already.
    const QRect kept = area.intersected(area_);
    if (surface.picture().opCount() > painted_) {
        painter.setClipRect(kept);
        paintSurfaceFrom(painter, surface, pixelsPerMm_, QRectF(kept), painted_);
    }
    painter.end();
    image_ = std::move(moved);
    area_ = area;
    painted_ = surface.picture().opCount();
}

} // namespace virlo
