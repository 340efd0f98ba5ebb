/*
 * Grabs a widget as a pixmap and paints it on one printer page. The click handler supplies the
 * default printer and turns failure into a message.
 */
#include "export/qt/printproject.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <algorithm>

#include "app/app.h"

namespace virlo {

bool printWidget(QWidget& widget, QPrinter& printer) {
    const QPixmap shot = widget.grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The smallest factor wins: physical screen size, fit to width or fit to height. From 96 to
    // 600 dpi the first is 6.25, but a 1200 pixel shot on a 4800 pixel wide page allows only 4.
    const double scale = std::min({1.0 * printer.resolution() / widget.logicalDpiX(),
                                   page.width() / shot.width(), page.height() / shot.height()});
    painter.scale(scale, scale);
    painter.drawPixmap(0, 0, shot);
    return painter.end();
}

void printproject_Click(App& app, QWidget& clientArea) {
    if (QPrinterInfo::defaultPrinter().isNull()) {
        app.toolkit.messageBox("Ingen skriver er satt opp.", "", MessageIcon::Exclamation,
                               MessageButtons::Ok);
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter());
    if (!printWidget(clientArea, printer))
        app.toolkit.messageBox("Utskriften kunne ikke startes.", "", MessageIcon::Critical,
                               MessageButtons::Ok);
}

} // namespace virlo
