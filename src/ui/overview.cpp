/*
 * Shows the scaled picture of the board and turns left clicks and drags on it into moves of the
 * main board. follow refreshes the stored picture and requests a repaint of what changed; painting
 * only copies from that image and marks the view over it.
 */
#include "ui/overview.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/app.h"
#include "app/openprogress.h"
#include "board/viewport.h"

namespace virlo {
OverviewWidget::OverviewWidget(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName("overviewPicture");
    // Qt does not clear the background first, so paintEvent must fill all it is asked to paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keys stay with the board: a click here only moves it.
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(80, 60);
}

QSize OverviewWidget::sizeHint() const {
    return {240, 320};
}

void OverviewWidget::follow() {
    // A plan half read is looked at once its open is done.
    if (openInProgress(app_))
        return;
    const QRegion changed = picture_.follow(app_, size(), devicePixelRatioF());
    if (!changed.isEmpty())
        update(changed);
}

void OverviewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& image = picture_.image();
    if (image.isNull()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    // The target is in logical pixels, the source in the image's own: at a ratio of 2, a 30 by 40
    // rectangle at (10, 20) is read from (20, 40), 60 by 80.
    painter.drawImage(event->rect(), image,
                      QRectF(event->rect().topLeft() * image.devicePixelRatio(),
                             event->rect().size() * image.devicePixelRatio()));
    picture_.paintViewRect(painter);
}

void OverviewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        moveBoardTo(event->position());
}

void OverviewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        moveBoardTo(event->position());
}

void OverviewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // While hidden the work can wait, since showEvent runs follow at the size the widget then has.
    if (isVisible())
        follow();
}

void OverviewWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    follow();
}

// The marked view is not moved here; the next follow finds the new place and repaints it.
void OverviewWidget::moveBoardTo(QPointF pixel) {
    const QPointF point = picture_.boardPointAt(pixel);
    centreBoardOn(app_, static_cast<float>(point.x()), static_cast<float>(point.y()));
}

} // namespace virlo
