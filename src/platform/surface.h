// The board's drawing surface: position and size in window units (millimetres), drawing in
// board units with a pen, a fill and a font from the current position, and the picture it
// draws on (platform/displaylist.h), the board's persistent picture. The feedback rectangle
// of a drag floats above that picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/displaylist.h"
#include "platform/penstate.h"
#include "platform/textmetrics.h"

namespace virlo {

struct FeedbackRectangle {
    float left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
};

// Told when the picture, the geometry or the feedback rectangle changes, so a view can repaint
// what it must.
class SurfaceObserver : public PictureObserver {
public:
    virtual void surfaceGeometryChanged() = 0;
    virtual void feedbackChanged() = 0;
};

class Surface {
public:
    explicit Surface(const TextMetrics& metrics) : metrics_(&metrics) {}

    void setObserver(SurfaceObserver* observer);

    // Geometry, window units. Resizing keeps the length of the board unit.
    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setLeft(float v);
    void setTop(float v);
    void setWidth(float v);
    void setHeight(float v);
    void move(float left, float top);
    // From here on one board unit is width ÷ extentWidth window units.
    void setScale(float extentWidth, float extentHeight);
    float unitLength() const { return unitLength_; } // window units per board unit
    float extentWidth() const { return width_ / unitLength_; }
    float extentHeight() const { return height_ / unitLength_; }

    // What is drawn on the surface.
    DisplayList& picture() { return picture_; }
    const DisplayList& picture() const { return picture_; }
    std::int32_t backgroundColor() const { return background_; }
    void setBackgroundColor(std::int32_t color) { background_ = color; }
    // Empties the picture and puts the current position back at the origin.
    void clear();
    // The same, keeping the emptied picture's operations aside for DisplayList::replay.
    void clearKeepingPrevious();
    // Everything drawn since the last clear: the picture's copy, for checking what was drawn.
    const std::vector<DrawOp>& displayList() const { return picture_.ops(); }

    // The pen, fill, font and current position in one, to keep and put back.
    const PenState& penState() const { return penState_; }
    void setPenState(const PenState& state) { penState_ = state; }

    const Pen& pen() const { return penState_.look.pen; }
    int penWidth() const { return penState_.look.pen.width; }
    void setPenWidth(int pixels) { penState_.look.pen.width = pixels; }
    PenStyle penStyle() const { return penState_.look.pen.style; }
    void setPenStyle(PenStyle style) { penState_.look.pen.style = style; }
    std::int32_t penColor() const { return penState_.look.pen.color; }
    void setPenColor(std::int32_t color) { penState_.look.pen.color = color; }

    int fillPattern() const { return penState_.look.fill.pattern; }
    void setFillPattern(int pattern) { penState_.look.fill.pattern = pattern; }
    std::int32_t fillColor() const { return penState_.look.fill.color; }
    void setFillColor(std::int32_t color) { penState_.look.fill.color = color; }

    void line(float x1, float y1, float x2, float y2);
    void rectangle(float x1, float y1, float x2, float y2);
    void circle(float cx, float cy, float radius);

    const Fill& fill() const { return penState_.look.fill; }
    const Font& font() const { return penState_.look.font; }
    const std::string& fontName() const { return penState_.look.font.name; }
    void setFontName(std::string name) { penState_.look.font.name = std::move(name); }
    bool bold() const { return penState_.look.font.bold; }
    void setBold(bool bold) { penState_.look.font.bold = bold; }
    float fontSize() const { return penState_.look.font.size; }
    void setFontSize(float points) { penState_.look.font.size = points; }
    float textWidth(std::string_view text) const;
    // The same width before it is rounded to a float, for sums of widths.
    double preciseTextWidth(std::string_view text) const;
    float lineHeight() const;
    const TextMetrics& metrics() const { return *metrics_; }
    // An empty surface that measures text as this one does now (font, board unit), with
    // other metrics: for measuring on another thread.
    Surface measuringCopy(const TextMetrics& metrics) const;

    float currentX() const { return penState_.x; }
    float currentY() const { return penState_.y; }
    void setCurrentX(float x) { penState_.x = x; }
    void setCurrentY(float y) { penState_.y = y; }
    void setCurrentPosition(float x, float y);
    // Glyphs only, top-left at the current position; the current x advances by the width.
    void print(std::string_view text);
    // The same with the text's width in the current font already measured.
    void print(std::string_view text, float width);

    const FeedbackRectangle& demoRectangle() const { return demo_; }
    void setDemoLeft(float v);
    void setDemoTop(float v);
    void setDemoWidth(float v);
    void setDemoHeight(float v);
    void showDemoRectangle();
    void hideDemoRectangle();

private:
    // Puts op at the end of the picture, drawn with the pen.
    void append(DrawOp op);
    void geometryChanged();
    void feedbackChanged();

    const TextMetrics* metrics_;
    SurfaceObserver* observer_ = nullptr;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    float unitLength_ = 1;
    std::int32_t background_ = 16777215;
    PenState penState_;
    DisplayList picture_;
    FeedbackRectangle demo_;
};

} // namespace virlo
