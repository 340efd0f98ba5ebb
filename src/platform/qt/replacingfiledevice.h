// A QIODevice that writes into a ReplacingFile, so what Qt writes piece by piece (a PDF
// document) goes to the file as it comes and replaces the target only when committed.
#pragma once

#include <QIODevice>
#include <functional>
#include <string>

#include "core/replacingfile.h"

namespace virlo {

class ReplacingFileDevice : public QIODevice {
public:
    explicit ReplacingFileDevice(ReplacingFile& file) : file_(file) {}

    bool isSequential() const override { return true; }
    // Asked after each write with the bytes written so far; answering false refuses every
    // write after, as a failed one does.
    void setWatcher(std::function<bool(qint64 written)> watcher) { watcher_ = std::move(watcher); }
    // Whether a write failed or was refused, and why; Qt's writers go on after a failed write,
    // so this is asked once they are done.
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    ReplacingFile& file_;
    std::function<bool(qint64)> watcher_;
    qint64 written_ = 0;
    bool failed_ = false;
    std::string failure_;
};

} // namespace virlo
