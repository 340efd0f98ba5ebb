#include "ui/recoverykeeper.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/openprogress.h"
#include "files/recovery.h"

namespace virlo {
namespace {

int intervalMs() {
    constexpr int kMinute = 60 * 1000;
    const char* text = std::getenv("VIRLO_RECOVERY_INTERVAL_MS");
    const int ms = text ? std::atoi(text) : 0;
    return ms > 0 ? ms : kMinute;
}

} // namespace

RecoveryKeeper::RecoveryKeeper(App& app, QObject* parent) : QObject(parent), app_(app) {
    timer_.setInterval(intervalMs());
    connect(&timer_, &QTimer::timeout, this, [this] { due_ = true; });
    timer_.start();
    // The copy is made only where the event loop is about to wait: never in the middle of a
    // command that lets pending events run, nor while a message box waits for its answer, nor
    // while a file is being opened (a message box of the open runs an event loop of its own,
    // and at start-up that may be the first one).
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &RecoveryKeeper::copyWhenIdle);
}

void RecoveryKeeper::copyWhenIdle() {
    if (!due_ || QThread::currentThread()->loopLevel() != 1 || QApplication::activePopupWidget() ||
        openInProgress(app_))
        return;
    due_ = false;
    if (!recoveryCopyDue(app_, lastCopiedChange_))
        return;
    const std::uint64_t change = app_.state.changeCount;
    std::string reason;
    if (writeRecoveryCopy(app_, &reason)) {
        lastCopiedChange_ = change;
        return;
    }
    // Said once: a box every minute would stop the work it is meant to protect. A folder
    // start-up found unfit has been spoken of already.
    if (failureReported_ || recoveryFolderRefusalShown())
        return;
    failureReported_ = true;
    QTimer::singleShot(0, this, [this, reason] {
        app_.toolkit.messageBox("Virlo kunne ikke lagre en gjenopprettingskopi i «" +
                                    recoveryFolder() + "».\n" + reason +
                                    "\nEndringene er ikke sikret mot krasj før du lagrer.",
                                "", MessageIcon::Exclamation, MessageButtons::Ok);
    });
}

} // namespace virlo
