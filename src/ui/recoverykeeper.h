// The timer behind crash recovery: once a minute, when the program is idle at its main event
// loop, it has the project copied to the recovery folder if there is anything new to keep.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

namespace virlo {

struct App;

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // The interval is a minute; VIRLO_RECOVERY_INTERVAL_MS shortens it for the tests.
    RecoveryKeeper(App& app, QObject* parent);

private:
    void copyWhenIdle();

    App& app_;
    QTimer timer_;
    bool due_ = false;
    std::uint64_t lastCopiedChange_ = 0;
    bool failureReported_ = false;
};

} // namespace virlo
