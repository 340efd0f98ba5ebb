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
    // Outside a QDialog an auto-default button drops its default role whenever it loses the
    // focus; the role is this window's to give and take, and Enter on a button is handled here.
    button->setAutoDefault(false);
    return button;
}

void DialogWindow::setDefaultButton(QPushButton* button) {
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

void DialogWindow::endDefaultRoleOnFocus(QWidget* field) {
    endsDefaultRole_ = field;
    field->installEventFilter(this);
}

// A hidden window can still be handed the focus when an activation it asked for arrives late;
// that is no visit of the user's.
bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == endsDefaultRole_ && event->type() == QEvent::FocusIn && isVisible())
        setDefaultButton(nullptr);
    return QWidget::eventFilter(watched, event);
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
        if (m == Qt::NoModifier) {
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            QPushButton* pressed = focused ? focused : defaultButton_.data();
            if (pressed && pressed->isEnabled())
                pressed->click();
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
