// The base of the method editor and the project information dialog: a top-level window with a
// dialog's keys. Enter in a one-line field presses the default button while it has that role,
// a button with the focus takes Enter itself, and Escape does what the close box does.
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
    // A button that Enter presses while it has the focus.
    QPushButton* addButton(const QString& text, const char* objectName);
    void setDefaultButton(QPushButton* button);
    // From now on Enter in a field presses nothing, so a multi-line field can take line breaks
    // without the window closing under them.
    void endDefaultRole();
    // Shows the window in front with the keyboard focus in field.
    void showWithFocus(QWidget* field);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QPushButton> defaultButton_;
};

} // namespace virlo
