// The method editor "addMethodForm": name, summary and procedure of a new method or of the
// selected cell. Every opening is a fresh window, and it goes when it closes: by OK once the
// texts are taken, or by "Avbryt", Escape or the close box with nothing changed.
#pragma once

#include "dialogs/dialogwindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace virlo {

struct App;

inline constexpr int kMethodNameLimit = 256;
inline constexpr int kShortDescriptionLimit = 160;

class AddMethodForm : public DialogWindow {
    Q_OBJECT
public:
    // For the cell editedCell gives: the selected one, or a new method.
    explicit AddMethodForm(App& app);

    // Shows the window with the name field focused and its text selected, so typing replaces it.
    void start();

    void Command2_Click(); // OK
    void Command1_Click(); // Avbryt

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    App& app_;
    const int cell_;
    QLineEdit* methodName_ = nullptr;
    QLineEdit* shortDescription_ = nullptr;
    QPlainTextEdit* longDescription_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    bool accepted_ = false;
    bool closed_ = false;
};

} // namespace virlo
