// The base of the method editor and the project information dialog: a top-level window with a
// dialog's keys. Enter presses the button that has the focus, elsewhere the default button
// while it has that role; Escape does what the close box does.
#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace virlo {

class DialogWindow : public QWidget {
    Q_OBJECT
public:
    DialogWindow();

protected:
    QPushButton* addButton(const QString& text, const char* objectName);
    void setDefaultButton(QPushButton* button);
    // Once field has had the focus in the shown window, the default button loses its role for
    // good: Enter makes line breaks in field, and Enter elsewhere no longer closes the window.
    void endDefaultRoleOnFocus(QWidget* field);
    // Shows the window in front with the keyboard focus in field.
    void showWithFocus(QWidget* field);

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QPushButton> defaultButton_;
    QPointer<QWidget> endsDefaultRole_;
};

} // namespace virlo
