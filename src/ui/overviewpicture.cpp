#include "ui/overviewpicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app.h"
#include "board/cell.h"
#include "platform/qt/surfacepainter.h"

namespace virlo {
namespace {

const QColor kOutsideBoard(160, 160, 160);
const QColor kBorder(64, 64, 64);
const QColor kLink(96, 96, 96);
const QColor kSelected(Qt::red);
const QColor kSelectedOnRed(128, 0, 0);
// Names are left out below this height in pixels: smaller, they could not be read.
constexpr double kSmallestNamePixels = 7;
// A cell smaller than this on either side is a dot of one colour, without a border.
constexpr int kSmallestBorderedCell = 3;
const QColor kView(0, 90, 200);
constexpr int kViewPenWidth = 2;
// Pixels far beyond the picture are kept where integer rectangles can hold them.
constexpr double kPixelLimit = 1e6;

double clampedPixel(double v) {
    return std::isnan(v) ? 0 : std::clamp(v, -kPixelLimit, kPixelLimit);
}

QColor borderOf(const OverviewCell& cell) {
    if (!cell.selected)
        return kBorder;
    // As on the board: red does not show on a red cell.
    return cell.color == kRed ? kSelectedOnRed : kSelected;
}

// The fill patterns are shown as a plain fill at this scale; a cell without fill (pattern 1)
// shows the board.
bool filled(const OverviewCell& cell) {
    return cell.pattern != 1;
}

// False only when the box lies wholly beside the area; a box that is no number may meet it.
bool mayMeet(const Box& box, const Box& area) {
    return !(std::max(box.x1, box.x2) < area.x1 || std::min(box.x1, box.x2) > area.x2 ||
             std::max(box.y1, box.y2) < area.y1 || std::min(box.y1, box.y2) > area.y2);
}

// Whether the line from (x1, y1) to (x2, y2) passes through the area: their bounds meet, and
// the area's corners do not all lie on one side of the line.
bool lineMeets(const Box& line, const Box& area) {
    if (!mayMeet(line, area))
        return false;
    const double dx = static_cast<double>(line.x2) - line.x1;
    const double dy = static_cast<double>(line.y2) - line.y1;
    auto side = [&](float x, float y) {
        return dx * (static_cast<double>(y) - line.y1) - dy * (static_cast<double>(x) - line.x1);
    };
    const double corners[4] = {side(area.x1, area.y1), side(area.x2, area.y1),
                               side(area.x1, area.y2), side(area.x2, area.y2)};
    const bool allAbove = std::all_of(corners, corners + 4, [](double s) { return s > 0; });
    const bool allBelow = std::all_of(corners, corners + 4, [](double s) { return s < 0; });
    return !allAbove && !allBelow;
}

void drawCell(QPainter& painter, const OverviewCell& cell, const QRect& r,
              const QColor& background) {
    const QColor fill = filled(cell) ? toQColor(cell.color) : background;
    if (r.width() < kSmallestBorderedCell || r.height() < kSmallestBorderedCell) {
        // A dot in the board's own colour would not show: it takes the border's.
        const QColor dot = cell.selected ? borderOf(cell) : fill == background ? kBorder : fill;
        painter.fillRect(r, dot);
        return;
    }
    if (filled(cell))
        painter.fillRect(r.adjusted(1, 1, -1, -1), fill);
    painter.setPen(borderOf(cell));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

QRegion OverviewPicture::follow(const App& app, QSize size, qreal devicePixelRatio) {
    const QRectF viewBefore = viewRect();
    const OverviewUpdate update = content_.follow(app);
    const QSize pixels = size * devicePixelRatio;
    const bool resized = size != size_ || image_.size() != pixels;
    if (size.isEmpty()) {
        image_ = QImage();
        size_ = size;
        return {};
    }
    if (resized) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(devicePixelRatio);
        size_ = size;
    }
    const QRect whole(QPoint(0, 0), size);
    if (resized || update.whole) {
        fitToSize(size);
        draw(app, whole);
        return whole;
    }
    QRegion changed;
    for (const Box& area : update.areas)
        changed += pixelRect(area).adjusted(-1, -1, 1, 1) & whole;
    if (!changed.isEmpty())
        draw(app, changed);
    if (update.viewMoved) {
        const int m = kViewPenWidth;
        changed += viewBefore.toAlignedRect().adjusted(-m, -m, m, m);
        changed += viewRect().toAlignedRect().adjusted(-m, -m, m, m);
    }
    return changed;
}

void OverviewPicture::fitToSize(QSize size) {
    const Box e = content_.extent();
    const double w = static_cast<double>(e.x2) - e.x1;
    const double h = static_cast<double>(e.y2) - e.y1;
    const double scale = std::min(size.width() / w, size.height() / h);
    // A board without a size (or of one no number gives) is drawn at one pixel a unit.
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 1;
    origin_ = QPointF(e.x1, e.y1);
}

QPointF OverviewPicture::pixelOf(float x, float y) const {
    return {(x - origin_.x()) * scale_, (y - origin_.y()) * scale_};
}

QPointF OverviewPicture::boardPointAt(QPointF pixel) const {
    return pixel / scale_ + origin_;
}

QRectF OverviewPicture::viewRect() const {
    const Box shown = content_.shownArea();
    const QPointF a = pixelOf(shown.x1, shown.y1);
    const QPointF b = pixelOf(shown.x2, shown.y2);
    QRectF view(QPointF(clampedPixel(a.x()), clampedPixel(a.y())),
                QPointF(clampedPixel(b.x()), clampedPixel(b.y())));
    // On a big plan the window's part is less than a pixel of the overview: it is marked no
    // smaller than this, round the same middle, so the user can always find it.
    constexpr double kLeast = 8;
    const QPointF middle = view.center();
    view.setWidth(std::max(view.width(), kLeast));
    view.setHeight(std::max(view.height(), kLeast));
    view.moveCenter(middle);
    return view;
}

void OverviewPicture::paintViewRect(QPainter& painter) const {
    QPen pen(kView);
    pen.setWidth(kViewPenWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(viewRect());
}

QRect OverviewPicture::pixelRect(const Box& box) const {
    const QPointF a = pixelOf(box.x1, box.y1);
    const QPointF b = pixelOf(box.x2, box.y2);
    const int left = static_cast<int>(std::floor(clampedPixel(std::min(a.x(), b.x()))));
    const int top = static_cast<int>(std::floor(clampedPixel(std::min(a.y(), b.y()))));
    const int right = static_cast<int>(std::ceil(clampedPixel(std::max(a.x(), b.x()))));
    const int bottom = static_cast<int>(std::ceil(clampedPixel(std::max(a.y(), b.y()))));
    return QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
}

void OverviewPicture::draw(const App& app, const QRegion& region) {
    QPainter painter(&image_);
    painter.setClipRegion(region);
    const QColor background = toQColor(app.canvas.backgroundColor());
    const Box e = content_.extent();
    const QRect board = pixelRect(e);
    for (const QRect& r : region) {
        painter.fillRect(r, kOutsideBoard);
        painter.fillRect(r & board, background);
    }
    // Boxes are compared in board units with the region's rectangles, each widened by a pixel,
    // before any is drawn: most lie far from a small region.
    std::vector<Box> areas;
    for (const QRect& r : region)
        areas.push_back(boardAreaOf(r));
    const Box reach = boardAreaOf(region.boundingRect());
    auto meets = [&](const Box& box, auto meetsArea) {
        return mayMeet(box, reach) && std::any_of(areas.begin(), areas.end(), [&](const Box& area) {
                   return meetsArea(box, area);
               });
    };

    // Links first, so the cells cover their ends as on the board; drawn in one call for each
    // pen, the selected link over the others.
    std::vector<QLineF> lines[2];
    for (const OverviewLink& link : content_.links())
        if (link.shown() && meets(link.box, lineMeets))
            lines[link.selected ? 1 : 0].emplace_back(pixelOf(link.box.x1, link.box.y1),
                                                      pixelOf(link.box.x2, link.box.y2));
    for (int selected = 0; selected < 2; ++selected) {
        painter.setPen(selected ? kSelected : kLink);
        painter.drawLines(lines[selected].data(), static_cast<int>(lines[selected].size()));
    }
    for (const OverviewCell& cell : content_.cells())
        if (cell.shown() && meets(cell.box, mayMeet))
            drawCell(painter, cell, pixelRect(cell.box), background);
    if (content_.nameHeight() * scale_ >= kSmallestNamePixels)
        drawNames(app, painter, region, reach);
}

Box OverviewPicture::boardAreaOf(const QRect& pixels) const {
    // A pixel's width more all round, against rounding.
    const QPointF from = boardPointAt(pixels.topLeft() - QPointF(1, 1));
    const QPointF to = boardPointAt(pixels.bottomRight() + QPointF(2, 2));
    return {static_cast<float>(from.x()), static_cast<float>(from.y()), static_cast<float>(to.x()),
            static_cast<float>(to.y())};
}

void OverviewPicture::drawNames(const App& app, QPainter& painter, const QRegion& region,
                                const Box& reach) {
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(static_cast<int>(content_.nameHeight() * scale_));
    painter.setFont(font);
    const auto& cells = content_.cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].shown() || !mayMeet(cells[i].box, reach))
            continue;
        const QRect r = pixelRect(cells[i].box).adjusted(2, 1, -2, -1);
        if (!region.intersects(r))
            continue;
        const std::string_view name =
            cellFieldsOf(app.store.itemList.line(static_cast<int>(i))).name;
        painter.setPen(cells[i].selected ? borderOf(cells[i]) : QColor(Qt::black));
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
}

} // namespace virlo
