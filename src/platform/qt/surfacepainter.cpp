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

QPen qPenOf(const Pen& pen) {
    QPen p(toQColor(pen.color));
    p.setWidth(std::max(1, pen.width));
    if (pen.style == PenStyle::Dashed) {
        p.setStyle(Qt::CustomDashLine);
        p.setDashPattern({4, 3});
    }
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

struct PreparedFont {
    QFont font;
    double ascent = 0;
};

// Building a QFont for every text of a big board is costly; the board uses few fonts.
const PreparedFont& preparedFont(const Font& font) {
    static std::map<std::pair<std::string, bool>, PreparedFont> cache;
    auto key = std::make_pair(font.name, font.bold);
    auto it = cache.find(key);
    if (it == cache.end()) {
        PreparedFont prepared{referenceFont(font), 0};
        prepared.ascent = QFontMetricsF(prepared.font).ascent();
        it = cache.emplace(key, prepared).first;
    }
    return it->second;
}

// Painter state carried from one operation to the next, so a long run of texts does not set
// the same font and hints again for each one.
struct Replay {
    QPainter& painter;
    QTransform base; // the caller's
    bool baseAntialiasing;
    double ppu; // pixels per board unit
    double pixelsPerMm;
    const PreparedFont* font = nullptr;
    const Font* fontOf = nullptr; // the operation's font that font was prepared for
    bool textMode = false;

    void shapeMode() {
        if (!textMode)
            return;
        painter.setTransform(base);
        painter.setRenderHint(QPainter::Antialiasing, baseAntialiasing);
        textMode = false;
    }

    void paint(const DrawOp& op) {
        switch (op.kind) {
        case DrawKind::Line:
            shapeMode();
            painter.setPen(qPenOf(op.pen));
            painter.drawLine(QPointF(op.x1 * ppu, op.y1 * ppu), QPointF(op.x2 * ppu, op.y2 * ppu));
            break;
        case DrawKind::Rectangle:
            shapeMode();
            painter.setPen(qPenOf(op.pen));
            // Patterns are drawn in the cell's colour with the gaps left open.
            painter.setBrush(QBrush(toQColor(op.fill.color), brushStyleOf(op.fill.pattern)));
            painter.drawRect(
                QRectF(QPointF(op.x1 * ppu, op.y1 * ppu), QPointF(op.x2 * ppu, op.y2 * ppu))
                    .normalized());
            painter.setBrush(Qt::NoBrush);
            break;
        case DrawKind::Circle:
            shapeMode();
            painter.setPen(qPenOf(op.pen));
            painter.setBrush(QBrush(toQColor(op.fill.color), brushStyleOf(op.fill.pattern)));
            painter.drawEllipse(QPointF(op.x1 * ppu, op.y1 * ppu), op.x2 * ppu, op.x2 * ppu);
            painter.setBrush(Qt::NoBrush);
            break;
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
    bool reachedBy(const DrawOp& op, double ppu) const {
        const double margin = (op.pen.width + 2) / ppu;
        return !(op.bounds.right + margin < left || op.bounds.left - margin > right ||
                 op.bounds.bottom + margin < top || op.bounds.top - margin > bottom);
    }
};

// Paints, in drawing order, the operations at the given positions that reach exposed.
template <class Positions>
void paintPositions(QPainter& painter, const Surface& surface, double pixelsPerMm,
                    const QRectF& exposed, const Positions& positions) {
    const double ppu = pixelsPerMm * surface.unitLength();
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    Replay replay{painter, painter.transform(), painter.testRenderHint(QPainter::Antialiasing), ppu,
                  pixelsPerMm};
    const ExposedArea area(exposed, ppu);
    positions([&](size_t k) {
        const DrawOp& op = surface.opAt(k);
        if (!surface.coveredAt(k) && area.reachedBy(op, ppu))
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
    if (!paintable(surface, pixelsPerMm, exposed))
        return;
    const double ppu = pixelsPerMm * surface.unitLength();
    const ExposedArea a(exposed, ppu);
    const BoardRect area{static_cast<float>(a.left), static_cast<float>(a.top),
                         static_cast<float>(a.right), static_cast<float>(a.bottom)};
    std::vector<std::uint32_t> meeting;
    surface.opsMeeting(area, static_cast<float>((surface.widestPen() + 2) / ppu) + 1, meeting);
    paintPositions(painter, surface, pixelsPerMm, exposed, [&](auto paint) {
        for (std::uint32_t k : meeting)
            paint(k);
    });
}

void paintSurfaceFrom(QPainter& painter, const Surface& surface, double pixelsPerMm,
                      const QRectF& exposed, size_t first) {
    if (!paintable(surface, pixelsPerMm, exposed))
        return;
    paintPositions(painter, surface, pixelsPerMm, exposed, [&](auto paint) {
        for (size_t k = first; k < surface.opCount(); ++k)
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
