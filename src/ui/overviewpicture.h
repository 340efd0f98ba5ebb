// The overview's picture: every cell and link of the whole board scaled to fit a size, kept as
// an image and drawn again only where the board changed, with the mapping between its pixels
// and board points.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSize>

class QPainter;

#include "board/overviewcontent.h"

namespace virlo {

struct App;

class OverviewPicture {
public:
    // Brings the picture up to date with the board at that size (logical pixels) and returns
    // what of it changed, the view rectangle's old and new place among it.
    QRegion follow(const App& app, QSize size, qreal devicePixelRatio);

    const QImage& image() const { return image_; }
    // The pixel of the picture where a board point lies, and back.
    QPointF pixelOf(float x, float y) const;
    QPointF boardPointAt(QPointF pixel) const;
    // The part of the board the main window shows, in pixels of the picture.
    QRectF viewRect() const;
    // Marks that part over the picture.
    void paintViewRect(QPainter& painter) const;

private:
    // The pixels a board box covers, at least one.
    QRect pixelRect(const Box& box) const;
    void fitToSize(QSize size);
    // Draws every link and cell that meets the region anew, and only within it.
    void draw(const App& app, const QRegion& region);
    void drawNames(const App& app, QPainter& painter, const QRegion& region, const Box& reach);
    // The board area under those pixels, and a little more.
    Box boardAreaOf(const QRect& pixels) const;

    OverviewContent content_;
    QImage image_;
    QSize size_;
    double scale_ = 1; // pixels per board unit
    QPointF origin_;   // the board point at the picture's top-left corner
};

} // namespace virlo
