// The progress window of an operation that keeps the program busy: modal, shown only once the
// operation has run for half a second, and letting the windows repaint now and then while the
// user's input waits for the operation to end; or, for one that can stop, with "Avbryt".
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <cstdint>

class QProgressBar;
class QProgressDialog;
class QWidget;

namespace virlo {

enum class CancelButton { None, Shown };

class ProgressWindow {
public:
    ProgressWindow(const QString& label, QWidget* parent, CancelButton cancel = CancelButton::None);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setProgress(std::int64_t done, std::int64_t total);
    // Out of the way of a message box: closed, and shown again only when the operation runs on
    // for another half second after it.
    void stepAside();
    // Whether "Avbryt" was pressed, or the shown window closed, since the start.
    bool cancelled() const;

private:
    void show();

    QString label_;
    QPointer<QWidget> parent_;
    // Only while shown. A child of the parent, which may take it along when it goes first.
    QPointer<QProgressDialog> dialog_;
    QPointer<QProgressBar> bar_; // the dialog's
    QElapsedTimer running_;      // since the start, or since it last stepped aside
    QElapsedTimer sinceEvents_;  // since pending events last ran
    int done_ = 0;
    int total_ = 1;
    CancelButton cancel_;
    bool cancelled_ = false;
};

} // namespace virlo
