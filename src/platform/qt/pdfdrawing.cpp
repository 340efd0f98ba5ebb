#include "platform/qt/pdfdrawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QUtf8StringView>
#include <algorithm>
#include <cmath>

#include "platform/qt/qttextmetrics.h"
#include "platform/qt/surfacepainter.h"

namespace virlo {
namespace {

// Dashes and gaps in pen widths, as the board's painter draws them.
constexpr double kDashLength = 4;
constexpr double kDashGap = 3;
constexpr int kTilePixels = 8;

bool isHatch(int pattern) {
    return pattern >= 2 && pattern <= 7;
}

// The tile a hatch repeats, cut from the board painter's own drawing of a box with it, so the
// page sets the pixels a painted picture sets: the colour where the hatch's lines are, and
// open between them.
cairo_surface_t* hatchTileOf(int pattern, std::int32_t colour) {
    QtTextMetrics metrics;
    Surface box(metrics);
    box.setWidth(kTilePixels);
    box.setHeight(kTilePixels);
    box.setScale(kTilePixels, kTilePixels);
    box.setFillPattern(pattern);
    box.setFillColor(0);
    box.rectangle(-2, -2, kTilePixels + 2, kTilePixels + 2); // its outline off the tile
    QImage painted(kTilePixels, kTilePixels, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        paintSurface(painter, box, 1, QRectF(painted.rect()), Qt::white);
    }
    // Drawn as squares of a pixel, so the page's hatches stay sharp at any magnification.
    const cairo_rectangle_t extents{0, 0, kTilePixels, kTilePixels};
    cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(tile);
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
    for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x)
            if (painted.pixel(x, y) != qRgb(255, 255, 255))
                cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    return tile;
}

// Cairo refuses a text that is not UTF-8 and stops drawing altogether; such bytes become
// replacement characters instead.
std::string validUtf8(const std::string& text) {
    if (QUtf8StringView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8())
        return text;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

} // namespace

PdfDrawing::PdfDrawing(cairo_t* context, double pixelsPerUnit, double pixelsPerMm,
                       std::int32_t gaps)
    : cr_(context), ppu_(pixelsPerUnit), pixelsPerMm_(pixelsPerMm), gaps_(gaps) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    // Texts are laid out with unhinted widths; hinted ones would move their letters.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

PdfDrawing::~PdfDrawing() {
    for (auto& [pattern, hatch] : hatches_)
        cairo_pattern_destroy(hatch);
    for (auto& [key, face] : faces_)
        cairo_font_face_destroy(face.face);
}

void PdfDrawing::paintPage(std::int32_t colour) {
    useColour(colour);
    cairo_paint(cr_);
}

void PdfDrawing::draw(const DrawOp& op) {
    switch (op.kind) {
    case DrawKind::Line:
        drawLine(op);
        break;
    case DrawKind::Rectangle:
        drawRectangle(op);
        break;
    case DrawKind::Circle:
        drawCircle(op);
        break;
    case DrawKind::Text:
        drawText(op);
        break;
    }
}

void PdfDrawing::useColour(std::int32_t colour) {
    cairo_set_source_rgb(cr_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

void PdfDrawing::usePen(const Pen& pen) {
    const double width = std::max(1, pen.width);
    cairo_set_line_width(cr_, width);
    const double dashWidth = pen.style == PenStyle::Dashed ? width : 0;
    if (dashWidth != dashWidth_) {
        const double dashes[] = {kDashLength * width, kDashGap * width};
        cairo_set_dash(cr_, dashes, dashWidth > 0 ? 2 : 0, 0);
        dashWidth_ = dashWidth;
    }
    useColour(pen.color);
}

cairo_pattern_t* PdfDrawing::hatchOf(const Fill& fill) {
    auto it = hatches_.find(std::make_pair(fill.pattern, fill.color));
    if (it == hatches_.end()) {
        cairo_surface_t* tile = hatchTileOf(fill.pattern, fill.color);
        cairo_pattern_t* hatch = cairo_pattern_create_for_surface(tile);
        cairo_surface_destroy(tile);
        cairo_pattern_set_extend(hatch, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(hatch, CAIRO_FILTER_NEAREST);
        it = hatches_.emplace(std::make_pair(fill.pattern, fill.color), hatch).first;
    }
    return it->second;
}

void PdfDrawing::fillPath(const Fill& fill) {
    if (fill.pattern == 0) {
        useColour(fill.color);
        cairo_fill(cr_);
        return;
    }
    if (!isHatch(fill.pattern)) {
        cairo_new_path(cr_);
        return;
    }
    // The tiles lie from the board's corner, as the painter's do, whatever part is shown.
    cairo_set_source(cr_, hatchOf(fill));
    cairo_fill(cr_);
}

void PdfDrawing::drawLine(const DrawOp& op) {
    usePen(op.pen);
    cairo_move_to(cr_, op.x1 * ppu_, op.y1 * ppu_);
    cairo_line_to(cr_, op.x2 * ppu_, op.y2 * ppu_);
    cairo_stroke(cr_);
}

void PdfDrawing::drawRectangle(const DrawOp& op) {
    const double left = std::min(op.x1, op.x2) * ppu_;
    const double top = std::min(op.y1, op.y2) * ppu_;
    const double width = std::abs(op.x2 - op.x1) * ppu_;
    const double height = std::abs(op.y2 - op.y1) * ppu_;
    // Hatches go over the background colour, so a box drawn again in place hides the one
    // before, as a solid one does.
    if (isHatch(op.fill.pattern)) {
        cairo_rectangle(cr_, left, top, width, height);
        useColour(gaps_);
        cairo_fill(cr_);
    }
    cairo_rectangle(cr_, left, top, width, height);
    fillPath(op.fill);
    usePen(op.pen);
    cairo_rectangle(cr_, left, top, width, height);
    cairo_stroke(cr_);
}

void PdfDrawing::drawCircle(const DrawOp& op) {
    const double x = op.x1 * ppu_;
    const double y = op.y1 * ppu_;
    const double radius = op.x2 * ppu_;
    if (!std::isfinite(radius) || radius <= 0)
        return;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, radius, 0, 2 * M_PI);
    fillPath(op.fill);
    usePen(op.pen);
    // The dashes run round from the rightmost point upwards, as the painter measures them.
    cairo_new_sub_path(cr_);
    cairo_arc_negative(cr_, x, y, radius, 0, -2 * M_PI);
    cairo_stroke(cr_);
}

const PdfDrawing::TextFace& PdfDrawing::textFaceOf(const Font& font) {
    const auto key = std::make_pair(font.name, font.bold);
    auto it = faces_.find(key);
    if (it == faces_.end()) {
        // The face fontconfig finds for the name, as Qt finds it, placed by Qt's ascent.
        TextFace face;
        face.face = cairo_toy_font_face_create(font.name.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                               font.bold ? CAIRO_FONT_WEIGHT_BOLD
                                                         : CAIRO_FONT_WEIGHT_NORMAL);
        face.ascent = QFontMetricsF(referenceFont(font)).ascent();
        it = faces_.emplace(key, face).first;
    }
    return it->second;
}

void PdfDrawing::drawText(const DrawOp& op) {
    if (op.text.empty())
        return;
    const TextFace& face = textFaceOf(op.font);
    // Drawn at the reference size and scaled, exactly as the text was measured.
    const double scale = millimetresPerReferencePixel(op.font.size) * pixelsPerMm_;
    if (face_ != &face) {
        cairo_set_font_face(cr_, face.face);
        face_ = &face;
        fontSize_ = -1;
    }
    const double size = kReferencePixelSize * scale;
    if (size != fontSize_) {
        cairo_set_font_size(cr_, size);
        fontSize_ = size;
    }
    useColour(op.pen.color);
    cairo_move_to(cr_, op.x1 * ppu_, op.y1 * ppu_ + face.ascent * scale);
    cairo_show_text(cr_, validUtf8(op.text).c_str());
}

} // namespace virlo
