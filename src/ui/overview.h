// The overview of the whole board, shown in a dock at the main window's side: the board's
// cells and links scaled to fit, the part the main window shows marked on it, and a click or a
// drag there takes the board to that place.
#pragma once

#include <QWidget>

#include "ui/overviewpicture.h"

namespace virlo {

struct App;

class OverviewWidget : public QWidget {
    Q_OBJECT
public:
    OverviewWidget(App& app, QWidget* parent);

    // Brings the picture up to date with the board and repaints what of it changed; nothing
    // while a plan is being opened.
    void follow();
    const OverviewPicture& picture() const { return picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Centres the main window's board on the board point under that pixel.
    void moveBoardTo(QPointF pixel);

    App& app_;
    OverviewPicture picture_;
};

} // namespace virlo
