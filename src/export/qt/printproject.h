// Printing the main window's client area as shown on screen, as one page. No menu item
// reaches it in this version.
#pragma once

class QPrinter;
class QWidget;

namespace virlo {

struct App;

// The widget's picture on the printer's page, scaled down to fit and keeping its proportions.
// False when the printer cannot be started.
bool printWidget(QWidget& widget, QPrinter& printer);

// On the default printer; the user is told when there is none or printing fails.
void printproject_Click(App& app, QWidget& clientArea);

} // namespace virlo
