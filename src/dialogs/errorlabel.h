// The red line of a dialog that says why its texts cannot be taken; hidden until it has
// something to say.
#pragma once

class QLabel;
class QWidget;

namespace virlo {

QLabel* makeErrorLabel(QWidget* parent);

} // namespace virlo
