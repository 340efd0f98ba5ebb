// The label above a dialog's field, made its buddy, so that assistive technology reads the field
// by the label's text.
#pragma once

class QLabel;
class QString;
class QWidget;

namespace virlo {

QLabel* makeFieldLabel(QWidget* parent, const QString& text, QWidget* field);

} // namespace virlo
