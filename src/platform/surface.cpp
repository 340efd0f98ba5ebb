/*
 * Records drawing instead of painting it: a shape or text call builds a DrawOp with its look and
 * bounds, append adds the pen and passes it to the picture, and the current position moves on.
 * Geometry and feedback changes go straight to the observer, while the picture is given the same
 * observer for its own changes.
 */
#include "platform/surface.h"

namespace virlo {

void Surface::setObserver(SurfaceObserver* observer) {
    observer_ = observer;
    picture_.setObserver(observer);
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
    // A width of 200 with an extent of 100 makes the unit 2. Zero or negative values keep the
    // former unit, as other methods divide by it. Set the width first: later resizing does not
    // change the unit.
    if (extentWidth > 0 && width_ > 0)
        unitLength_ = width_ / extentWidth;
    geometryChanged();
}

// The position goes back first, so the observer told of the clear finds it at the origin.
void Surface::clear() {
    setCurrentPosition(0, 0);
    picture_.clear();
}

void Surface::clearKeepingPrevious() {
    setCurrentPosition(0, 0);
    picture_.clearKeepingPrevious();
}

namespace {
DrawOp twoPointOp(DrawKind kind, float x1, float y1, float x2, float y2) {
    DrawOp op;
    op.kind = kind;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.bounds = shapeBounds(kind, x1, y1, x2, y2);
    return op;
}
} // namespace

void Surface::line(float x1, float y1, float x2, float y2) {
    append(twoPointOp(DrawKind::Line, x1, y1, x2, y2));
    setCurrentPosition(x2, y2);
}

void Surface::rectangle(float x1, float y1, float x2, float y2) {
    DrawOp op = twoPointOp(DrawKind::Rectangle, x1, y1, x2, y2);
    op.fill = fill();
    append(std::move(op));
    setCurrentPosition(x2, y2);
}

void Surface::circle(float cx, float cy, float radius) {
    DrawOp op;
    op.kind = DrawKind::Circle;
    op.x1 = cx;
    op.y1 = cy;
    // A circle keeps its radius in x2, and shapeBounds is given it in the same place.
    op.x2 = radius;
    op.fill = fill();
    op.bounds = shapeBounds(DrawKind::Circle, cx, cy, radius, 0);
    append(std::move(op));
    setCurrentPosition(cx, cy);
}

float Surface::textWidth(std::string_view text) const {
    return static_cast<float>(preciseTextWidth(text));
}

// The metrics answer in millimetres: 10 mm at a unit length of 2 is 5 board units.
double Surface::preciseTextWidth(std::string_view text) const {
    return metrics_->textWidthMm(font(), text) / unitLength_;
}

// The copy keeps a pointer to metrics, which must outlive it. Pen, fill, position and observer are
// not carried over.
Surface Surface::measuringCopy(const TextMetrics& metrics) const {
    Surface copy(metrics);
    copy.unitLength_ = unitLength_;
    copy.penState_.look.font = font();
    return copy;
}

float Surface::lineHeight() const {
    return static_cast<float>(metrics_->lineHeightMm(font()) / unitLength_);
}

void Surface::setCurrentPosition(float x, float y) {
    penState_.x = x;
    penState_.y = y;
}

void Surface::print(std::string_view text) {
    print(text, textWidth(text));
}

// The bounds and the advance both rest on w, so it must fit the current font. Empty text adds no
// operation but still advances by w.
void Surface::print(std::string_view text, float w) {
    const float x = currentX(), y = currentY();
    if (!text.empty()) {
        DrawOp op;
        op.kind = DrawKind::Text;
        op.x1 = x;
        op.y1 = y;
        op.font = font();
        op.text = std::string(text);
        op.bounds = {x, y, x + w, y + lineHeight()};
        append(std::move(op));
    }
    setCurrentX(currentX() + w);
}

// The pen is copied now, so later pen changes leave earlier operations as they were.
void Surface::append(DrawOp op) {
    op.pen = pen();
    picture_.append(std::move(op));
}

void Surface::geometryChanged() {
    if (observer_)
        observer_->surfaceGeometryChanged();
}

void Surface::feedbackChanged() {
    if (observer_)
        observer_->feedbackChanged();
}

// The observer is told at each setter, even while the rectangle is hidden.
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

// Position and size are kept, so showing it again brings back the same rectangle.
void Surface::hideDemoRectangle() {
    demo_.visible = false;
    feedbackChanged();
}

} // namespace virlo
