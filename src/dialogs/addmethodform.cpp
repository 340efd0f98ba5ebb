/*
 * Lets the user edit the three texts of one method and hands them over on OK. The constructor
 * picks the cell and fills the fields; OK passes the texts to acceptMethod, and a refusal keeps
 * the window open with the error shown. All ways of closing meet in closeEvent, which reports once
 * whether the texts were taken. The form holds a reference to the App, which must outlive it.
 */
#include "dialogs/addmethodform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "board/history.h"
#include "board/methodeditor.h"
#include "dialogs/errorlabel.h"
#include "dialogs/fieldlabel.h"
#include "dialogs/textfields.h"

namespace virlo {

// The cell is looked up once, so the title, the texts shown and the storing on OK all concern the
// same one, even if the selection changes meanwhile.
AddMethodForm::AddMethodForm(App& app) : app_(app), cell_(editedCell(app)) {
    setObjectName("addMethodForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(methodEditorTitle(cell_)));

    methodName_ = makeLineField(this, "methodName", kMethodNameLimit);
    methodName_->setToolTip(
        QString::fromUtf8("Navnet på metoden, f.eks: public void testMetode()"));
    shortDescription_ = makeLineField(this, "shortDescription", kShortDescriptionLimit);
    shortDescription_->setToolTip(QString::fromUtf8("En kort beskrivelse av hva metoden gjør"));
    longDescription_ = makeMultiLineField(this, "longDescription");
    longDescription_->setToolTip(
        QString::fromUtf8("Grundigere informasjon om hvordan oppgaven blir gjennomført"));
    // Once this field has had the focus, OK is no longer the default button and nothing here makes
    // it so again; Enter then presses a button only when that button has the focus.
    endDefaultRoleOnFocus(longDescription_);

    errorLabel_ = makeErrorLabel(this);

    QPushButton* ok = addButton(QStringLiteral("&OK"), "Command2");
    QPushButton* cancel = addButton(QStringLiteral("Avbryt"), "Command1");
    setDefaultButton(ok);
    connect(ok, &QPushButton::clicked, this, &AddMethodForm::Command2_Click);
    connect(cancel, &QPushButton::clicked, this, &AddMethodForm::Command1_Click);

    const MethodTexts texts = methodTextsOf(app_, cell_);
    showLineText(methodName_, texts.name, kMethodNameLimit);
    showLineText(shortDescription_, texts.summary, kShortDescriptionLimit);
    showMultiLineText(longDescription_, texts.procedure);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("Navn:"), methodName_));
    layout->addWidget(methodName_);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("Oppsummering:"), shortDescription_));
    layout->addWidget(shortDescription_);
    layout->addWidget(makeFieldLabel(this, QString::fromUtf8("Fremgangsmåte:"), longDescription_));
    // The only stretch among the rows, so the procedure field takes the extra height when the
    // window grows.
    layout->addWidget(longDescription_, 1);
    layout->addWidget(errorLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(480, 420);
}

void AddMethodForm::start() {
    showWithFocus(methodName_);
    methodName_->selectAll();
}

void AddMethodForm::Command2_Click() {
    // The method stored and the board redrawn as the form closes are one step of the history.
    const UserAction action(app_);
    const MethodTexts texts{lineText(methodName_), lineText(shortDescription_),
                            multiLineText(longDescription_)};
    // A returned text means refusal: accepted_ stays false and the fields keep what was typed, so
    // the user can correct it and press OK again.
    if (auto error = acceptMethod(app_, cell_, texts)) {
        errorLabel_->setText(QString::fromStdString(*error));
        errorLabel_->show();
        return;
    }
    // Must be set before close(), which runs closeEvent before it returns; otherwise an accepted
    // method would be reported as cancelled.
    accepted_ = true;
    close();
}

void AddMethodForm::Command1_Click() {
    close();
}

// The close box cancels; OK has been here first when it took the texts.
void AddMethodForm::closeEvent(QCloseEvent* event) {
    // Set before the call, so a further close event while methodEditorClosed runs does not report
    // twice.
    if (!closed_) {
        closed_ = true;
        methodEditorClosed(app_, accepted_);
    }
    event->accept();
}

} // namespace virlo
