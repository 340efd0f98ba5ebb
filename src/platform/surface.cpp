#include "platform/surface.h"

#include <algorithm>

namespace virlo {

BoardRect BoardRect::united(const BoardRect& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

void Surface::setLeft(float v) {
    left_ = v;
    geometryChanged();
}

void Surface::setTop(float v) {
    top_ = v;
    geometryChanged();
}

void Surface::setWidth(float v) {
    width_ = v;
    geometryChanged();
}

void Surface::setHeight(float v) {
    height_ = v;
    geometryChanged();
}

void Surface::move(float left, float top) {
    left_ = left;
    top_ = top;
    geometryChanged();
}

void Surface::setScale(float extentWidth, float extentHeight) {
    (void)extentHeight; // the board unit is square; its length follows from the width
    if (extentWidth > 0 && width_ > 0)
        unitLength_ = width_ / extentWidth;
    geometryChanged();
}

void Surface::clear() {
    ops_.clear();
    currentX_ = 0;
    currentY_ = 0;
    if (observer_)
        observer_->surfaceCleared();
}

namespace {
DrawOp twoPointOp(DrawKind kind, float x1, float y1, float x2, float y2) {
    DrawOp op;
    op.kind = kind;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.bounds = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return op;
}
} // namespace

void Surface::line(float x1, float y1, float x2, float y2) {
    append(twoPointOp(DrawKind::Line, x1, y1, x2, y2));
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::rectangle(float x1, float y1, float x2, float y2) {
    DrawOp op = twoPointOp(DrawKind::Rectangle, x1, y1, x2, y2);
    op.fill = fill_;
    append(std::move(op));
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::circle(float cx, float cy, float radius) {
    DrawOp op;
    op.kind = DrawKind::Circle;
    op.x1 = cx;
    op.y1 = cy;
    op.x2 = radius;
    op.fill = fill_;
    op.bounds = {cx - radius, cy - radius, cx + radius, cy + radius};
    append(std::move(op));
    currentX_ = cx;
    currentY_ = cy;
}

float Surface::textWidth(std::string_view text) const {
    return static_cast<float>(preciseTextWidth(text));
}

double Surface::preciseTextWidth(std::string_view text) const {
    return metrics_->textWidthMm(font_, text) / unitLength_;
}

float Surface::lineHeight() const {
    return static_cast<float>(metrics_->lineHeightMm(font_) / unitLength_);
}

void Surface::setCurrentPosition(float x, float y) {
    currentX_ = x;
    currentY_ = y;
}

void Surface::print(std::string_view text) {
    float w = textWidth(text);
    if (!text.empty()) {
        DrawOp op;
        op.kind = DrawKind::Text;
        op.x1 = currentX_;
        op.y1 = currentY_;
        op.font = font_;
        op.text = std::string(text);
        op.bounds = {currentX_, currentY_, currentX_ + w, currentY_ + lineHeight()};
        append(std::move(op));
    }
    currentX_ += w;
}

void Surface::append(DrawOp op) {
    op.pen = pen_;
    BoardRect bounds = op.bounds;
    ops_.push_back(std::move(op));
    if (observer_)
        observer_->surfaceDrawn(bounds);
}

void Surface::geometryChanged() {
    if (observer_)
        observer_->surfaceGeometryChanged();
}

void Surface::feedbackChanged() {
    if (observer_)
        observer_->feedbackChanged();
}

void Surface::setDemoLeft(float v) {
    demo_.left = v;
    feedbackChanged();
}

void Surface::setDemoTop(float v) {
    demo_.top = v;
    feedbackChanged();
}

void Surface::setDemoWidth(float v) {
    demo_.width = v;
    feedbackChanged();
}

void Surface::setDemoHeight(float v) {
    demo_.height = v;
    feedbackChanged();
}

void Surface::showDemoRectangle() {
    demo_.visible = true;
    feedbackChanged();
}

void Surface::hideDemoRectangle() {
    demo_.visible = false;
    feedbackChanged();
}

} // namespace virlo
