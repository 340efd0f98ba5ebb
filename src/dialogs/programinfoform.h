// The project information dialog "programInfoForm": the project's name and description. It is
// made once and then only hidden and shown; OK, Escape and the close box all hand the texts
// back to the project and hide it, unless a text holds one of the file's own tags.
#pragma once

#include "dialogs/dialogwindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace virlo {

struct App;

class ProgramInfoForm : public DialogWindow {
    Q_OBJECT
public:
    explicit ProgramInfoForm(App& app);

    // Shows the project's texts as they stand in the store: a file read or a new project
    // changed them since the last opening.
    void open();

    void Command1_Click(); // OK

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    App& app_;
    QLineEdit* programName_ = nullptr;
    QPlainTextEdit* programDescription_ = nullptr;
    QLabel* errorLabel_ = nullptr;
};

} // namespace virlo
