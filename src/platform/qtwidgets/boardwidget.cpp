#include "platform/qtwidgets/boardwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/inputcodes.h"
#include "platform/qt/surfacepainter.h"

namespace virlo {

int BoardWidget::toPixels(double value) {
    constexpr double kLimit = QWIDGETSIZE_MAX;
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

BoardWidget::BoardWidget(Surface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
    setObjectName("canvas");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setObserver(this);
    surfaceGeometryChanged();
}

BoardWidget::~BoardWidget() {
    surface_.setObserver(nullptr);
}

double BoardWidget::pixelsPerMm() const {
    return logicalDpiX() / 25.4;
}

QPointF BoardWidget::toBoard(const QPointF& pixel) const {
    double ppu = pixelsPerUnit();
    return ppu > 0 ? pixel / ppu : QPointF();
}

int BoardWidget::keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    // The keypad's digits have codes of their own that the board does not use; its other keys
    // (Delete among them) are the keys they name.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? 0 : kDigit1 - 1 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Delete:
        return kDelete;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab, which arrives with Shift
        return kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Left:
        return kLeftArrow;
    case Qt::Key_Up:
        return kUpArrow;
    case Qt::Key_Right:
        return kRightArrow;
    case Qt::Key_Down:
        return kDownArrow;
    case Qt::Key_Menu:
        return kMenuKey;
    default:
        return 0;
    }
}

int BoardWidget::modifierSetOf(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? kShift : 0) | ((m & Qt::ControlModifier) ? kCtrl : 0) |
           ((m & Qt::AltModifier) ? kAlt : 0);
}

int BoardWidget::buttonSetOf(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? kLeft : 0) | ((b & Qt::RightButton) ? kRight : 0) |
           ((b & Qt::MiddleButton) ? kMiddle : 0);
}

void BoardWidget::surfaceGeometryChanged() {
    double ppm = pixelsPerMm();
    QRect g(toPixels(surface_.left() * ppm), toPixels(surface_.top() * ppm),
            std::max(1, toPixels(surface_.width() * ppm)),
            std::max(1, toPixels(surface_.height() * ppm)));
    if (g != geometry())
        setGeometry(g);
    update();
}

void BoardWidget::surfaceCleared() {
    dirtyPending_ = false;
    update();
}

void BoardWidget::surfaceDrawn(const BoardRect& bounds) {
    // Many operations arrive in one handler; they are gathered into one repaint.
    if (!dirtyPending_) {
        dirty_ = bounds;
        dirtyPending_ = true;
        QTimer::singleShot(0, this, &BoardWidget::flushDirty);
    } else {
        dirty_ = dirty_.united(bounds);
    }
}

void BoardWidget::flushDirty() {
    if (!dirtyPending_)
        return;
    dirtyPending_ = false;
    update(pixelRect(dirty_, 8));
}

void BoardWidget::feedbackChanged() {
    QRect now = feedbackPixelRect();
    update(shownFeedback_.adjusted(-2, -2, 2, 2));
    update(now.adjusted(-2, -2, 2, 2));
    shownFeedback_ = now;
}

// A rectangle in pixels from board corners, reaching every pixel they touch and kept within
// what a widget can hold: positions from an edited file can lie far beyond any pixel a repaint
// can name.
QRect BoardWidget::clampedPixelRect(double left, double top, double right, double bottom,
                                    int margin) const {
    const double ppu = pixelsPerUnit();
    auto clamped = [](double v) {
        constexpr double kLimit = QWIDGETSIZE_MAX;
        return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -kLimit, kLimit));
    };
    return QRect(QPoint(clamped(std::floor(std::min(left, right) * ppu)) - margin,
                        clamped(std::floor(std::min(top, bottom) * ppu)) - margin),
                 QPoint(clamped(std::ceil(std::max(left, right) * ppu)) + margin,
                        clamped(std::ceil(std::max(top, bottom) * ppu)) + margin));
}

QRect BoardWidget::pixelRect(const BoardRect& r, int margin) const {
    return clampedPixelRect(r.left, r.top, r.right, r.bottom, margin);
}

QRect BoardWidget::feedbackPixelRect() const {
    const FeedbackRectangle& d = surface_.demoRectangle();
    if (!d.visible)
        return {};
    return clampedPixelRect(d.left, d.top, static_cast<double>(d.left) + d.width,
                            static_cast<double>(d.top) + d.height, 0);
}

void BoardWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The pixels kept for the part of the board the window shows serve every repaint there.
    const QRect shown = visibleRegion().boundingRect();
    if (!shown.isEmpty() && shown.contains(event->rect())) {
        const QImage& picture = retained_.over(surface_, pixelsPerMm(), shown);
        painter.drawImage(event->rect().topLeft(), picture,
                          event->rect().translated(-shown.topLeft()));
    } else {
        painter.fillRect(event->rect(), toQColor(surface_.backgroundColor()));
        paintSurface(painter, surface_, pixelsPerMm(), QRectF(event->rect()));
    }
    const FeedbackRectangle& d = surface_.demoRectangle();
    if (d.visible) {
        double ppu = pixelsPerUnit();
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(d.left * ppu, d.top * ppu, d.width * ppu, d.height * ppu));
    }
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    QPointF p = toBoard(event->position());
    if (handlers_.mouseDown)
        handlers_.mouseDown(buttonSetOf(event->button()), modifierSetOf(event->modifiers()),
                            static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
    QPointF p = toBoard(event->position());
    if (handlers_.mouseMove)
        handlers_.mouseMove(buttonSetOf(event->buttons()), modifierSetOf(event->modifiers()),
                            static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    QPointF p = toBoard(event->position());
    if (handlers_.mouseUp)
        handlers_.mouseUp(buttonSetOf(event->button()), modifierSetOf(event->modifiers()),
                          static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt turns the second press of a double click into this event; it is a press like any
    // other (a pan that follows starts from it), and for the left button also a double click.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && handlers_.doubleClick)
        handlers_.doubleClick();
}

void BoardWidget::keyPressEvent(QKeyEvent* event) {
    int code = keyCodeOf(event->key(), event->modifiers());
    if (code != 0 && handlers_.keyDown)
        handlers_.keyDown(code, modifierSetOf(event->modifiers()));
    // Characters are typed only as plain or shifted keys: Alt+K still carries the text "k",
    // and must not open the method editor.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return;
    QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && handlers_.keyPress)
        handlers_.keyPress(text.at(0).unicode());
}

void BoardWidget::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels and touchpads send parts of a notch (120 eighths of a degree); they
    // act once a whole notch has gathered.
    constexpr int kNotch = 120;
    wheelTurned_ += event->angleDelta();
    const int notchesX = wheelTurned_.x() / kNotch;
    const int notchesY = wheelTurned_.y() / kNotch;
    wheelTurned_ -= QPoint(notchesX, notchesY) * kNotch;
    event->accept();
    if ((notchesX != 0 || notchesY != 0) && handlers_.wheel)
        handlers_.wheel(modifierSetOf(event->modifiers()), notchesX, notchesY);
}

bool BoardWidget::focusNextPrevChild(bool) {
    return false;
}

} // namespace virlo
