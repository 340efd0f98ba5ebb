// Secondary windows (the method editor, the project and method information, About) have no Qt
// parent, so that disabling the main window leaves them usable. The window system is told each
// is the main window's own, so it keeps it in front of the main window.
#pragma once

class QWidget;

namespace virlo {

// Makes secondary the main window's own before it is first shown; it goes with the main window.
void tieToMainWindow(QWidget* secondary, QWidget* mainWindow);
// The shown window tied to mainWindow, or null.
QWidget* shownSecondaryWindow(const QWidget* mainWindow);
// Puts window in front of the others, with the keyboard.
void bringForward(QWidget* window);

} // namespace virlo
