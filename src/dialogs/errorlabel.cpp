/*
 * Colours the text through the label's own palette, and hides it explicitly so that showing the
 * parent leaves it hidden.
 */
#include "dialogs/errorlabel.h"

#include <QLabel>

namespace virlo {

QLabel* makeErrorLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("errorLabel");
    label->setWordWrap(true);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    label->hide();
    return label;
}

} // namespace virlo
