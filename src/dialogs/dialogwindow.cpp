#include "dialogs/dialogwindow.h"

#include <QKeyEvent>
#include <QPushButton>

namespace virlo {

// No parent: a child of the main window would be disabled along with it.
DialogWindow::DialogWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {}

QPushButton* DialogWindow::addButton(const QString& text, const char* objectName) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAutoDefault(true);
    return button;
}

void DialogWindow::setDefaultButton(QPushButton* button) {
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

void DialogWindow::endDefaultRole() {
    setDefaultButton(nullptr);
}

void DialogWindow::showWithFocus(QWidget* field) {
    show();
    raise();
    activateWindow();
    field->setFocus(Qt::OtherFocusReason);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m == Qt::NoModifier && defaultButton_ && defaultButton_->isEnabled()) {
            defaultButton_->click();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (m == Qt::NoModifier) {
            close();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace virlo
