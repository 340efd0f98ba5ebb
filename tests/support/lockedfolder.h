// A folder that takes no new file while the files in it can still be written: a save there must
// write its file in place. The superuser may make files in any folder, so while the folder is
// locked the superuser acts as the plain user nobody, for whom the files are left writable.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace virlo::test {

class LockedFolder {
public:
    LockedFolder() {
        ::chmod(dir_.path().toLocal8Bit().constData(), 0755);
        QDir(dir_.path()).mkdir("locked");
    }
    ~LockedFolder() { unlock(); }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // With a slash at the end.
    std::string folder() const { return dir_.path().toStdString() + "/locked/"; }

    // A file anyone may write, made while the folder is open.
    void put(const std::string& name, const std::string& bytes) const {
        const std::string path = folder() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        ::chmod(path.c_str(), 0666);
    }

    void lock() {
        ::chmod(folder().c_str(), 0555);
        if (::geteuid() == 0 && ::seteuid(kNobody) == 0)
            actingAsNobody_ = true;
    }
    void unlock() {
        if (actingAsNobody_ && ::seteuid(0) == 0)
            actingAsNobody_ = false;
        ::chmod(folder().c_str(), 0755);
    }

private:
    static constexpr uid_t kNobody = 65534;
    QTemporaryDir dir_;
    bool actingAsNobody_ = false;
};

} // namespace virlo::test
