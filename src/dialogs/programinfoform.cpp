/*
 * Moves the project's name and description between the store and two fields. open() fills the
 * fields and shows the window; closeEvent hands the texts to programInfoClosed and refuses to
 * close when that returns an error. The window object outlives each closing, so the fields hold
 * old texts until open() fills them again.
 */
#include "dialogs/programinfoform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "board/history.h"
#include "board/programinfo.h"
#include "dialogs/errorlabel.h"
#include "dialogs/fieldlabel.h"
#include "dialogs/textfields.h"

namespace virlo {

ProgramInfoForm::ProgramInfoForm(App& app) : app_(app) {
    setObjectName("programInfoForm");
    setWindowTitle(QStringLiteral("Programinformasjon"));

    // Qt's Tab order follows the order of creation: name, description, then OK.
    programName_ = makeLineField(this, "programName");
    programDescription_ = makeMultiLineField(this, "programDescription");
    endDefaultRoleOnFocus(programDescription_);
    errorLabel_ = makeErrorLabel(this);
    QPushButton* ok = addButton(QStringLiteral("OK"), "Command1");
    setDefaultButton(ok);
    connect(ok, &QPushButton::clicked, this, &ProgramInfoForm::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("Navn:"), programName_));
    layout->addWidget(programName_);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("Beskrivelse:"), programDescription_));
    layout->addWidget(programDescription_, 1);
    layout->addWidget(errorLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    resize(420, 320);
}

void ProgramInfoForm::open() {
    const ProgramTexts texts = programInfoOpened(app_);
    showLineText(programName_, texts.name);
    showMultiLineText(programDescription_, texts.description);
    // A successful close does not hide the label, so the reason for an earlier refusal could still
    // be showing here.
    errorLabel_->hide();
    showWithFocus(programName_);
}

void ProgramInfoForm::Command1_Click() {
    // close() sends a close event, so the texts are handed over in closeEvent and nowhere else.
    close();
}

// Closing only hides the window. A close that reaches it while hidden hands nothing back; texts
// the project cannot take keep it open with the reason, so nothing typed is lost.
void ProgramInfoForm::closeEvent(QCloseEvent* event) {
    const UserAction action(app_); // the texts taken are one step of the history
    if (isVisible()) {
        if (auto error = programInfoClosed(
                app_, {lineText(programName_), multiLineText(programDescription_)})) {
            errorLabel_->setText(QString::fromStdString(*error));
            errorLabel_->show();
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace virlo
