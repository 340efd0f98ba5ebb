#include "platform/qt/surfacepainter.h"

#include <QFontMetricsF>
#include <QPen>
#include <cmath>
#include <map>
#include <string>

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

void paintOp(QPainter& painter, const DrawOp& op, double ppu, double pixelsPerMm) {
    switch (op.kind) {
    case DrawKind::Line:
        painter.setPen(qPenOf(op.pen));
        painter.drawLine(QPointF(op.x1 * ppu, op.y1 * ppu), QPointF(op.x2 * ppu, op.y2 * ppu));
        break;
    case DrawKind::Rectangle:
        painter.setPen(qPenOf(op.pen));
        painter.setBrush(QBrush(toQColor(op.fill.color), brushStyleOf(op.fill.pattern)));
        painter.drawRect(QRectF(QPointF(op.x1 * ppu, op.y1 * ppu), QPointF(op.x2 * ppu, op.y2 * ppu))
                             .normalized());
        painter.setBrush(Qt::NoBrush);
        break;
    case DrawKind::Circle:
        painter.setPen(qPenOf(op.pen));
        painter.setBrush(QBrush(toQColor(op.fill.color), brushStyleOf(op.fill.pattern)));
        painter.drawEllipse(QPointF(op.x1 * ppu, op.y1 * ppu), op.x2 * ppu, op.x2 * ppu);
        painter.setBrush(Qt::NoBrush);
        break;
    case DrawKind::Text: {
        const PreparedFont& font = preparedFont(op.font);
        double scale = millimetresPerReferencePixel(op.font.size) * pixelsPerMm;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.translate(op.x1 * ppu, op.y1 * ppu);
        painter.scale(scale, scale);
        painter.setFont(font.font);
        painter.setPen(toQColor(op.pen.color));
        painter.drawText(QPointF(0, font.ascent),
                         QString::fromUtf8(op.text.data(), static_cast<qsizetype>(op.text.size())));
        painter.restore();
        break;
    }
    }
}

} // namespace

void paintSurface(QPainter& painter, const Surface& surface, double pixelsPerMm,
                  const QRectF& exposed) {
    const double ppu = pixelsPerMm * surface.unitLength();
    if (ppu <= 0)
        return;
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const DrawOp& op : surface.displayList()) {
        // Pens are measured in pixels, so widen the box by the pen before testing it.
        double margin = op.pen.width + 2;
        QRectF box(QPointF(op.bounds.left * ppu - margin, op.bounds.top * ppu - margin),
                   QPointF(op.bounds.right * ppu + margin, op.bounds.bottom * ppu + margin));
        if (box.intersects(exposed))
            paintOp(painter, op, ppu, pixelsPerMm);
    }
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
