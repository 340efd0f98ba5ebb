#include "platform/qt/surfacepainter.h"

#include <QFontMetricsF>
#include <QPen>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/qttextmetrics.h"

namespace virlo {

QColor toQColor(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::int32_t fromQColor(const QColor& color) {
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

namespace {

Qt::BrushStyle brushStyleOf(int pattern) {
    switch (pattern) {
    case 0:
        return Qt::SolidPattern;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::BDiagPattern;
    case 5:
        return Qt::FDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

// The hatched patterns; pattern 1 (none) and unknown ones leave the gaps open.
bool isHatch(int pattern) {
    return pattern >= 2 && pattern <= 7;
}

constexpr double kDashPeriod = kDashLength + kGapLength;

QPen qPenOf(const Pen& pen) {
    QPen p(toQColor(pen.color));
    p.setWidth(std::max(1, pen.width));
    if (pen.style == PenStyle::Dashed) {
        p.setStyle(Qt::CustomDashLine);
        p.setDashPattern({kDashLength, kDashPeriod - kDashLength});
    }
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// The pieces of a dashed outline, each drawn solid in the pen's colour and width.
void drawSolidPieces(QPainter& painter, const Pen& pen, const std::vector<QLineF>& pieces) {
    Pen solid = pen;
    solid.style = PenStyle::Solid;
    painter.setPen(qPenOf(solid));
    painter.drawLines(pieces.data(), static_cast<int>(pieces.size()));
}

// The part [from, to] of the line a + t (b - a), t from 0 to 1, that lies within area; false
// when none does.
bool clipToArea(const QPointF& a, const QPointF& b, const QRectF& area, double& from, double& to) {
    from = 0;
    to = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double start[2] = {a.x(), a.y()};
    const double low[2] = {area.left(), area.top()};
    const double high[2] = {area.right(), area.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return false;
            continue;
        }
        double t0 = (low[axis] - start[axis]) / d[axis];
        double t1 = (high[axis] - start[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        from = std::max(from, t0);
        to = std::min(to, t1);
    }
    return from <= to;
}

// A dashed line is drawn dash by dash, each measured from the line's own start: whatever part
// of the board is painted (a band of a saved picture, a repaint of the window), the dashes sit
// where painting the whole line puts them. Only the dashes that reach area are drawn.
void drawDashedLine(QPainter& painter, const Pen& pen, const QPointF& a, const QPointF& b,
                    const QRectF& area) {
    const double width = std::max(1, pen.width);
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (!std::isfinite(length) || length == 0)
        return;
    const QRectF reach = area.adjusted(-width - 2, -width - 2, width + 2, width + 2);
    double from = 0;
    double to = 0;
    if (!clipToArea(a, b, reach, from, to))
        return;
    const double dash = kDashLength * width;
    const double period = kDashPeriod * width;
    const QPointF step = (b - a) / length; // one pixel along the line
    std::vector<QLineF> dashes;
    for (double start = std::floor(from * length / period) * period; start <= to * length;
         start += period)
        dashes.emplace_back(a + step * start, a + step * std::min(start + dash, length));
    drawSolidPieces(painter, pen, dashes);
}

struct PreparedFont {
    QFont font;
    double ascent = 0;
};

// Building a QFont for every text of a big board is costly; the board uses few fonts. Each
// thread keeps fonts of its own: bands of a saved picture are painted on several at once, and
// a QFont may not be shared between threads.
const PreparedFont& preparedFont(const Font& font) {
    thread_local std::map<std::pair<std::string, bool>, PreparedFont> cache;
    auto key = std::make_pair(font.name, font.bold);
    auto it = cache.find(key);
    if (it == cache.end()) {
        PreparedFont prepared{referenceFont(font), 0};
        prepared.ascent = QFontMetricsF(prepared.font).ascent();
        it = cache.emplace(key, prepared).first;
    }
    return it->second;
}

// The same for a circle's outline, the dashes measured round it from its rightmost point and
// each drawn as short straight pieces, which come out alike however the picture is cut.
void drawDashedCircle(QPainter& painter, const Pen& pen, const QPointF& centre, double radius) {
    const double width = std::max(1, pen.width);
    const double round = 2 * M_PI * radius;
    if (!std::isfinite(round) || round <= 0 || round > kLongestDashedRound)
        return;
    const double dash = kDashLength * width;
    const double period = kDashPeriod * width;
    auto at = [&](double along) {
        const double angle = along / radius;
        return centre + QPointF(std::cos(angle), -std::sin(angle)) * radius;
    };
    std::vector<QLineF> pieces;
    for (double start = 0; start < round; start += period) {
        const double end = std::min(start + dash, round);
        const int count = std::max(1, static_cast<int>(std::ceil(end - start)));
        for (int k = 0; k < count; ++k)
            pieces.emplace_back(at(start + (end - start) * k / count),
                                at(start + (end - start) * (k + 1) / count));
    }
    drawSolidPieces(painter, pen, pieces);
}

// Painter state carried from one operation to the next, so a long run of texts does not set
// the same font and hints again for each one.
struct Replay {
    QPainter& painter;
    QTransform base; // the caller's
    bool baseAntialiasing;
    double ppu; // pixels per board unit
    double pixelsPerMm;
    QRectF exposed; // device pixels, as the caller gave it
    QColor background;
    const PreparedFont* font = nullptr;
    const Font* fontOf = nullptr; // the operation's font that font was prepared for
    bool textMode = false;

    // A transparent background clears what lies below instead of painting nothing over it.
    void fillGaps(const QRectF& box) {
        if (background.alpha() == 255) {
            painter.fillRect(box, background);
            return;
        }
        const QPainter::CompositionMode mode = painter.compositionMode();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(box, background);
        painter.setCompositionMode(mode);
    }

    void shapeMode() {
        if (!textMode)
            return;
        painter.setTransform(base);
        painter.setRenderHint(QPainter::Antialiasing, baseAntialiasing);
        textMode = false;
    }

    void paint(const DrawOpView& op) {
        switch (op.kind) {
        case DrawKind::Line:
            shapeMode();
            if (op.pen.style == PenStyle::Dashed) {
                drawDashedLine(painter, op.pen, QPointF(op.x1 * ppu, op.y1 * ppu),
                               QPointF(op.x2 * ppu, op.y2 * ppu), exposed);
                break;
            }
            painter.setPen(qPenOf(op.pen));
            painter.drawLine(QPointF(op.x1 * ppu, op.y1 * ppu), QPointF(op.x2 * ppu, op.y2 * ppu));
            break;
        case DrawKind::Rectangle: {
            shapeMode();
            painter.setPen(qPenOf(op.pen));
            // Hatches are drawn in the cell's colour over the background colour, so a cell
            // drawn again in place hides its drawing before, as a solid one does.
            const QRectF box =
                QRectF(QPointF(op.x1 * ppu, op.y1 * ppu), QPointF(op.x2 * ppu, op.y2 * ppu))
                    .normalized();
            if (isHatch(op.fill.pattern))
                fillGaps(box);
            painter.setBrush(QBrush(toQColor(op.fill.color), brushStyleOf(op.fill.pattern)));
            if (op.pen.width > 1) {
                painter.drawRect(box);
                painter.setBrush(Qt::NoBrush);
                break;
            }
            // A thin outline is drawn as four lines: as one closed path its corners come out
            // otherwise where the picture is cut, as it is in the bands of a saved picture.
            painter.setPen(Qt::NoPen);
            painter.drawRect(box);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(qPenOf(op.pen));
            const QLineF edges[] = {{box.topLeft(), box.topRight()},
                                    {box.topRight(), box.bottomRight()},
                                    {box.bottomRight(), box.bottomLeft()},
                                    {box.bottomLeft(), box.topLeft()}};
            painter.drawLines(edges, 4);
            break;
        }
        case DrawKind::Circle: {
            shapeMode();
            const bool dashed = op.pen.style == PenStyle::Dashed;
            const QPointF centre(op.x1 * ppu, op.y1 * ppu);
            const double radius = op.x2 * ppu;
            if (dashed)
                painter.setPen(Qt::NoPen);
            else
                painter.setPen(qPenOf(op.pen));
            painter.setBrush(QBrush(toQColor(op.fill.color), brushStyleOf(op.fill.pattern)));
            painter.drawEllipse(centre, radius, radius);
            painter.setBrush(Qt::NoBrush);
            if (dashed)
                drawDashedCircle(painter, op.pen, centre, radius);
            break;
        }
        case DrawKind::Text: {
            // Drawn at the reference size and scaled, exactly as the text was measured.
            if (!fontOf || fontOf->bold != op.font.bold || fontOf->name != op.font.name) {
                const PreparedFont& prepared = preparedFont(op.font);
                if (font != &prepared)
                    painter.setFont(prepared.font);
                font = &prepared;
                fontOf = &op.font;
            }
            if (!textMode) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setRenderHint(QPainter::TextAntialiasing, true);
                textMode = true;
            }
            const double scale = millimetresPerReferencePixel(op.font.size) * pixelsPerMm;
            painter.setTransform(QTransform(scale, 0, 0, scale, op.x1 * ppu, op.y1 * ppu) * base);
            painter.setPen(toQColor(op.pen.color));
            painter.drawText(
                QPointF(0, font->ascent),
                QString::fromUtf8(op.text.data(), static_cast<qsizetype>(op.text.size())));
            break;
        }
        }
    }
};

} // namespace

namespace {

// The exposed area in board units; each operation's box is widened by its pen (pixels) and a
// little for antialiasing before the test, so nothing that reaches the area is skipped.
struct ExposedArea {
    double left, top, right, bottom;
    ExposedArea(const QRectF& exposed, double ppu)
        : left(exposed.left() / ppu), top(exposed.top() / ppu), right(exposed.right() / ppu),
          bottom(exposed.bottom() / ppu) {}
    bool reachedBy(const DrawOpView& op, double ppu) const {
        const double margin = (op.pen.width + 2) / ppu;
        return !(op.bounds.right + margin < left || op.bounds.left - margin > right ||
                 op.bounds.bottom + margin < top || op.bounds.top - margin > bottom);
    }
};

// Paints, in drawing order, the operations at the given positions that reach exposed.
template <class Positions>
void paintPositions(QPainter& painter, const Surface& surface, double pixelsPerMm,
                    const QRectF& exposed, const QColor& background, const Positions& positions) {
    const double ppu = pixelsPerMm * surface.unitLength();
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    Replay replay{painter,   painter.transform(), painter.testRenderHint(QPainter::Antialiasing),
                  ppu,       pixelsPerMm,         exposed,
                  background};
    const ExposedArea area(exposed, ppu);
    const DisplayList& picture = surface.picture();
    positions([&](size_t k) {
        const DrawOpView op = picture.viewAt(k);
        if (!picture.coveredAt(k) && area.reachedBy(op, ppu))
            replay.paint(op);
    });
    painter.restore();
}

bool paintable(const Surface& surface, double pixelsPerMm, const QRectF& exposed) {
    return pixelsPerMm * surface.unitLength() > 0 && !exposed.isEmpty();
}

} // namespace

void paintSurface(QPainter& painter, const Surface& surface, double pixelsPerMm,
                  const QRectF& exposed) {
    paintSurface(painter, surface, pixelsPerMm, exposed, toQColor(surface.backgroundColor()));
}

void paintSurface(QPainter& painter, const Surface& surface, double pixelsPerMm,
                  const QRectF& exposed, const QColor& background) {
    if (!paintable(surface, pixelsPerMm, exposed))
        return;
    const double ppu = pixelsPerMm * surface.unitLength();
    const ExposedArea a(exposed, ppu);
    const BoardRect area{static_cast<float>(a.left), static_cast<float>(a.top),
                         static_cast<float>(a.right), static_cast<float>(a.bottom)};
    const DisplayList& picture = surface.picture();
    std::vector<std::uint32_t> meeting;
    picture.opsMeeting(area, static_cast<float>((picture.widestPen() + 2) / ppu) + 1, meeting);
    paintPositions(painter, surface, pixelsPerMm, exposed, background, [&](auto paint) {
        for (std::uint32_t k : meeting)
            paint(k);
    });
}

void paintSurfaceFrom(QPainter& painter, const Surface& surface, double pixelsPerMm,
                      const QRectF& exposed, size_t first) {
    if (!paintable(surface, pixelsPerMm, exposed))
        return;
    paintPositions(painter, surface, pixelsPerMm, exposed, toQColor(surface.backgroundColor()),
                   [&](auto paint) {
                       for (size_t k = first; k < surface.picture().opCount(); ++k)
                           paint(k);
                   });
}

QImage renderSurface(const Surface& surface, double pixelsPerMm) {
    int w = std::max(1, static_cast<int>(std::lround(surface.width() * pixelsPerMm)));
    int h = std::max(1, static_cast<int>(std::lround(surface.height() * pixelsPerMm)));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(toQColor(surface.backgroundColor()));
    QPainter painter(&image);
    paintSurface(painter, surface, pixelsPerMm, QRectF(0, 0, w, h));
    return image;
}

} // namespace virlo
