/*
 * Ties parentless windows to the main window through the native transient parent, which
 * tieToMainWindow sets and shownSecondaryWindow later searches for.
 */
#include "platform/qtwidgets/secondarywindow.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace virlo {

void tieToMainWindow(QWidget* secondary, QWidget* mainWindow) {
    secondary->winId(); // the native window, which can then name its owner
    if (secondary->windowHandle() && mainWindow->windowHandle())
        secondary->windowHandle()->setTransientParent(mainWindow->windowHandle());
    // With secondary as context, the connection ends if that window is deleted first, so it is not
    // deleted twice.
    QObject::connect(mainWindow, &QObject::destroyed, secondary, [secondary] { delete secondary; });
}

QWidget* shownSecondaryWindow(const QWidget* mainWindow) {
    const QWindow* owner = mainWindow->windowHandle();
    // Without this, windows with no transient parent would match a null owner.
    if (!owner)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const bool window = w->windowType() == Qt::Dialog || w->windowType() == Qt::Window;
        if (window && w->isVisible() && w->windowHandle() &&
            w->windowHandle()->transientParent() == owner)
            return w;
    }
    return nullptr;
}

void bringForward(QWidget* window) {
    window->raise();
    window->activateWindow();
}

} // namespace virlo
