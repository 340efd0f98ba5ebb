// The board on screen: shows a Surface (placed and sized from its window units), repaints the
// parts its picture changed, and turns pointer and key events into board-unit calls.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/qt/retainedpicture.h"
#include "platform/surface.h"

namespace virlo {

// Buttons: 1 left, 2 right, 4 middle. Modifiers: 1 Shift, 2 Ctrl, 4 Alt.
struct BoardHandlers {
    std::function<void(int button, int shift, float x, float y)> mouseDown;
    std::function<void(int button, int shift, float x, float y)> mouseMove;
    std::function<void(int button, int shift, float x, float y)> mouseUp;
    std::function<void()> doubleClick;
    std::function<void(int keyCode, int shift)> keyDown;
    std::function<void(int charCode)> keyPress;
    // Whole notches of the wheel (positive: away from the user, or tilted left).
    std::function<void(int shift, int notchesX, int notchesY)> wheel;
};

class BoardWidget : public QWidget, public SurfaceObserver {
    Q_OBJECT
public:
    BoardWidget(Surface& surface, QWidget* parent);
    ~BoardWidget() override;

    BoardHandlers& handlers() { return handlers_; }
    double pixelsPerMm() const;
    double pixelsPerUnit() const { return pixelsPerMm() * surface_.unitLength(); }
    QPointF toBoard(const QPointF& pixel) const;

    // Key codes of the board's key-down handler (Delete 46, F5 116, main-row digits 49..57,
    // letters 65..90, F1..F12 112..123, Tab 9, Enter 13, the arrows 37..40, the menu key 93);
    // 0 for keys it does not know, the keypad digits among them.
    static int keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);
    static int modifierSetOf(Qt::KeyboardModifiers modifiers);
    static int buttonSetOf(Qt::MouseButtons buttons);
    // A pixel position or size, rounded, within what a widget can take, whatever an edited
    // file asks for.
    static int toPixels(double value);

    void surfaceGeometryChanged() override;
    void surfaceCleared() override;
    void surfaceDrawn(const BoardRect& bounds) override;
    void feedbackChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QRect pixelRect(const BoardRect& r, int margin) const;
    QRect clampedPixelRect(double left, double top, double right, double bottom, int margin) const;
    QRect feedbackPixelRect() const;
    void flushDirty();

    Surface& surface_;
    RetainedPicture retained_;
    BoardHandlers handlers_;
    bool dirtyPending_ = false;
    BoardRect dirty_;
    QRect shownFeedback_;
    QPoint wheelTurned_; // eighths of a degree not yet given as a whole notch
};

} // namespace virlo
