/*
 * Shows HTML pages in a dialog in front of a disabled main window. MethodInfoWindow disables the
 * main window, makes the dialog on first use and hands it either a page file just written or a
 * comparison given as text. The dialog keeps the file's path and so owes its deletion. OK, Escape,
 * Enter, the mark button and the close box of a visible dialog end in Command1_Click, which gives
 * the main window back and releases the page.
 */
#include "export/qt/methodinfoform.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "board/hittest.h"
#include "board/selection.h"
#include "board/viewport.h"
#include "core/textfile.h"
#include "export/methodinfo.h"
#include "platform/qtwidgets/secondarywindow.h"

namespace virlo {
namespace {

// A twip is 1/1440 inch: 1215 twips at 96 dpi make 81 pixels.
int pixelsOf(double twips, double dpi) {
    return static_cast<int>(std::lround(twips / 1440.0 * dpi));
}

float twipsOf(int pixels, double dpi) {
    return static_cast<float>(pixels * 1440.0 / dpi);
}

} // namespace

MethodInfoForm::MethodInfoForm(App& app)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      app_(app) {
    setObjectName("methodInfoForm");
    // Only an accepted close destroys the form. OK merely hides it, so the same object serves the
    // next opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Metodeinfo/prosjektinfo"));
    setSizeGripEnabled(true);
    const double dpi = logicalDpiX();

    methodInfoBox_ = new QTextBrowser(this);
    methodInfoBox_->setObjectName("methodInfoBox");
    // A clicked link must not make the view leave the page it was given.
    methodInfoBox_->setOpenLinks(false);
    methodInfoBox_->move(pixelsOf(kInfoViewMargin, dpi), pixelsOf(kInfoViewMargin, dpi));

    command1_ = new QPushButton(QStringLiteral("OK"), this);
    command1_->setObjectName("Command1");
    command1_->setDefault(true);
    command1_->setAutoDefault(true);
    command1_->resize(pixelsOf(kInfoButtonWidth, dpi), pixelsOf(kInfoButtonHeight, dpi));
    connect(command1_, &QPushButton::clicked, this, &MethodInfoForm::Command1_Click);

    markInBoard_ = new QPushButton(QStringLiteral("&Merk i brettet"), this);
    markInBoard_->setObjectName("markInBoard");
    // Without this the button would become the default when focused, and Enter would press it
    // instead of OK.
    markInBoard_->setAutoDefault(false);
    // Its words are longer than OK's: as wide as they need, with OK's room around them.
    markInBoard_->resize(
        std::max(pixelsOf(kInfoButtonWidth, dpi),
                 markInBoard_->sizeHint().width() + pixelsOf(kInfoViewMargin, dpi)),
        pixelsOf(kInfoButtonHeight, dpi));
    markInBoard_->hide();
    connect(markInBoard_, &QPushButton::clicked, this, &MethodInfoForm::markInBoard_Click);

    resize(pixelsOf(kInfoWidthTwips, dpi), pixelsOf(kInfoHeightTwips, dpi));
}

// The view is still alive here, since child widgets are deleted later, by the base class
// destructor.
MethodInfoForm::~MethodInfoForm() {
    releasePage();
}

// On success the form takes over the file and deletes it in releasePage. On failure the file is
// deleted at once, and the caller must close the window, which is already shown.
bool MethodInfoForm::showPage(const std::string& path) {
    std::string reason;
    std::optional<std::string> page = readTextFile(path, &reason);
    if (!page) {
        removeMethodInfoPage(path);
        app_.toolkit.messageBox("Siden i filen '" + path + "' kunne ikke leses.\n" + reason, "",
                                MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    pagePath_ = path;
    cellsToMark_.clear();
    markInBoard_->hide();
    layOut();
    // The page declares no character set; it is Windows-1252, decoded above.
    methodInfoBox_->setHtml(QString::fromStdString(*page));
    command1_->setFocus(Qt::OtherFocusReason);
    return true;
}

void MethodInfoForm::showComparison(const std::string& html, const std::vector<int>& cellsToMark) {
    // Must come before the new list is stored, because it empties cellsToMark_.
    releasePage();
    cellsToMark_ = cellsToMark;
    markInBoard_->setEnabled(!cellsToMark_.empty());
    markInBoard_->show();
    layOut();
    methodInfoBox_->setHtml(QString::fromStdString(html));
    command1_->setFocus(Qt::OtherFocusReason);
}

// May be called repeatedly: once the path is cleared, a further call deletes no file.
void MethodInfoForm::releasePage() {
    methodInfoBox_->clear();
    cellsToMark_.clear();
    if (pagePath_.empty())
        return;
    removeMethodInfoPage(pagePath_);
    pagePath_.clear();
}

void MethodInfoForm::Command1_Click() {
    // Enabled before it is focused, since a disabled window cannot take the focus.
    app_.toolkit.setMainWindowEnabled(true);
    app_.toolkit.focusMainWindow();
    // A dialog shown again is centred afresh unless it was placed: it keeps the place the
    // user gave it.
    const QPoint place = pos();
    hide();
    move(place);
    releasePage();
}

void MethodInfoForm::markInBoard_Click() {
    // Taken out first, because Command1_Click empties cellsToMark_ through releasePage.
    const std::vector<int> cells = std::move(cellsToMark_);
    Command1_Click();
    if (cells.empty())
        return;
    // The first missing method is the current one, shown whole.
    selectCells(app_, cells, cells.front());
    // With -1 no cell is selected, so there is no box to scroll to.
    if (app_.state.selectedCell != -1)
        bringIntoView(app_, drawnCellBox(app_, app_.state.selectedCell));
}

void MethodInfoForm::closeEvent(QCloseEvent* event) {
    // A form already hidden by OK has released its page and enabled the main window, so only a
    // visible one needs that done.
    if (isVisible())
        Command1_Click();
    event->accept();
}

void MethodInfoForm::reject() {
    Command1_Click();
}

void MethodInfoForm::accept() {
    Command1_Click();
}

void MethodInfoForm::layOut() {
    const double dpi = logicalDpiX();
    // The rule works on the outer size, frame and title bar included.
    const QSize frame = frameGeometry().size() - geometry().size();
    const MethodInfoLayout l = methodInfoLayout(twipsOf(width() + frame.width(), dpi),
                                                twipsOf(height() + frame.height(), dpi));
    const int top = pixelsOf(l.buttonTop, dpi);
    // This asks for the button's own hidden state, which stays unchanged when the whole dialog is
    // hidden.
    if (markInBoard_->isHidden()) {
        command1_->move(pixelsOf(l.buttonLeft, dpi), top);
    } else {
        // The two buttons side by side, centred together where OK alone stands.
        const int gap = pixelsOf(kInfoViewMargin, dpi);
        const int both = command1_->width() + gap + markInBoard_->width();
        // The pair is centred on the middle of OK's usual place. At 96 dpi, with buttonLeft 5000
        // and a mark button 120 pixels wide, both is 81 + 8 + 120 = 209 and the centre is 374, so
        // OK starts at 270 and the other at 359.
        const int left = pixelsOf(l.buttonLeft + kInfoButtonWidth / 2, dpi) - both / 2;
        command1_->move(left, top);
        markInBoard_->move(left + command1_->width() + gap, top);
    }
    methodInfoBox_->resize(pixelsOf(l.viewWidth, dpi), pixelsOf(l.viewHeight, dpi));
}

void MethodInfoForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

// The frame's size may be unknown until the window is shown, so the layout is worked out again
// here.
void MethodInfoForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    layOut();
}

MethodInfoWindow::~MethodInfoWindow() {
    // The pointer is null if the close box has already destroyed the form, and deleting null does
    // nothing.
    delete form_;
}

void MethodInfoWindow::showMethodInfo() {
    app_.toolkit.setMainWindowEnabled(false);
    std::optional<std::string> path = writeMethodInfoPage(app_);
    if (!path) {
        app_.toolkit.setMainWindowEnabled(true);
        app_.toolkit.focusMainWindow();
        return;
    }
    MethodInfoForm* form = shownForm();
    // Closing through the OK path also enables the main window again.
    if (!form->showPage(*path))
        form->Command1_Click();
}

void MethodInfoWindow::showComparison(const std::string& html,
                                      const std::vector<int>& cellsToMark) {
    app_.toolkit.setMainWindowEnabled(false);
    shownForm()->showComparison(html, cellsToMark);
}

MethodInfoForm* MethodInfoWindow::shownForm() {
    // The QPointer turns null when the form is destroyed, so a later opening builds a new one.
    if (!form_) {
        form_ = new MethodInfoForm(app_);
        tieToMainWindow(form_, mainWindow_);
    }
    form_->show();
    form_->raise();
    form_->activateWindow();
    return form_;
}

} // namespace virlo
