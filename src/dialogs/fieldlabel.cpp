/*
 * Makes the label a child of parent, which then deletes it.
 */
#include "dialogs/fieldlabel.h"

#include <QLabel>

namespace virlo {

QLabel* makeFieldLabel(QWidget* parent, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

} // namespace virlo
