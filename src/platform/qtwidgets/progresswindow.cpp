#include "platform/qtwidgets/progresswindow.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <limits>

namespace virlo {
namespace {

// Shorter operations never show the window; pending events run at most this often, so that
// repainting does not slow the operation down much.
constexpr int kShowAfterMs = 500;
constexpr int kEventsEveryMs = 50;

int toInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

ProgressWindow::ProgressWindow(const QString& label, QWidget* parent, CancelButton cancel)
    : label_(label), parent_(parent), cancel_(cancel) {
    running_.start();
    sinceEvents_.start();
}

ProgressWindow::~ProgressWindow() {
    delete dialog_.data();
}

void ProgressWindow::setProgress(std::int64_t done, std::int64_t total) {
    total_ = std::max(1, toInt(total));
    done_ = std::min(toInt(done), total_);
    const bool showing = !dialog_ && running_.hasExpired(kShowAfterMs);
    if (showing)
        show();
    if (dialog_) {
        bar_->setMaximum(total_);
        bar_->setValue(done_);
    }
    if (!showing && !sinceEvents_.hasExpired(kEventsEveryMs))
        return;
    // Repaints and other window-system work, but no click, key or drop: those would start
    // another command in the middle of this one. They wait until the operation has ended.
    // A shown window with "Avbryt" takes them until it is pressed: being modal, it keeps them
    // from the other windows.
    const bool takesInput =
        dialog_ && dialog_->isVisible() && cancel_ == CancelButton::Shown && !cancelled();
    QCoreApplication::processEvents(takesInput ? QEventLoop::AllEvents
                                               : QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.restart();
}

void ProgressWindow::show() {
    // The dialog's own setValue would run every pending event, user input included, so the
    // bar is moved directly and the dialog is shown here, after the half second.
    dialog_ = new QProgressDialog(parent_.data());
    dialog_->setObjectName("progressDialog");
    dialog_->setWindowTitle(QStringLiteral("Virlo"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setLabelText(label_);
    if (cancel_ == CancelButton::Shown) {
        // The dialog's own button, renamed: with a button of ours it would have two Escape
        // shortcuts, and Escape would do nothing.
        dialog_->setCancelButtonText(QStringLiteral("Avbryt"));
        if (auto* button = dialog_->findChild<QPushButton*>())
            button->setObjectName("progressCancel");
        // A click, Escape and the window's close button all cancel; Escape only by the
        // dialog's flag, without a signal.
        QObject::connect(dialog_, &QProgressDialog::canceled, dialog_,
                         [this] { cancelled_ = true; });
    } else {
        dialog_->setCancelButton(nullptr);
    }
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    bar_ = new QProgressBar(dialog_);
    dialog_->setBar(bar_);
    bar_->setRange(0, total_);
    bar_->setValue(done_);
    dialog_->show();
}

bool ProgressWindow::cancelled() const {
    return cancelled_ || (dialog_ && dialog_->wasCanceled());
}

void ProgressWindow::stepAside() {
    cancelled_ = cancelled();
    delete dialog_.data();
    running_.restart();
}

} // namespace virlo
