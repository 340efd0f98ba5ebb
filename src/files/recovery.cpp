#include "files/recovery.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/app.h"
#include "core/codec.h"
#include "core/cp1252.h"
#include "core/paths.h"
#include "files/privatefile.h"
#include "files/projectfile.h"

namespace virlo {
namespace {

constexpr std::string_view kCompanionExtension = ".info";
constexpr std::string_view kCopyExtension = ".vlp";
constexpr std::string_view kKeptExtension = ".kept";
constexpr std::string_view kNewProjectName = "et nytt prosjekt";
// A companion is a few short lines; anything larger is no companion of this program's.
constexpr std::uint64_t kCompanionLimit = 64 * 1024;

// The folder whose refusal start-up has shown, so that it is shown once.
std::string& refusalShownFor() {
    static std::string folder;
    return folder;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

template <typename Number> Number parsedNumber(std::string_view text) {
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The process's start, as "boot id:start time in clock ticks since boot": a process id used
// again by a later process, or after a restart, gives another text. Empty when /proc cannot
// tell.
std::string processStartOf(long pid) {
    const auto boot = readFileBytes("/proc/sys/kernel/random/boot_id");
    const auto stat = readFileBytes("/proc/" + std::to_string(pid) + "/stat");
    if (!boot || !stat)
        return {};
    // The command name in parentheses may hold spaces; the fields are counted after it.
    const size_t afterName = stat->rfind(')');
    if (afterName == std::string::npos)
        return {};
    size_t p = afterName + 1;
    constexpr int kStartTimeField = 20; // the 22nd field, the 20th after the name
    for (int field = 0; field < kStartTimeField; ++field) {
        p = stat->find(' ', p);
        if (p == std::string::npos)
            return {};
        ++p;
    }
    const size_t end = stat->find(' ', p);
    return trimmed(*boot) + ":" + stat->substr(p, end == std::string::npos ? end : end - p);
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

const std::string& ownProcessStart() {
    static const std::string start = processStartOf(::getpid());
    return start;
}

// This program's own file names, without extension: the process id, and its start time so
// that a later program given the same id never takes an old copy for its own.
std::string ownStem() {
    std::string start = ownProcessStart();
    start = start.substr(start.rfind(':') + 1);
    return recoveryFolder() + "virlo-" + std::to_string(::getpid()) + "-" +
           (start.empty() ? std::string("0") : start);
}

bool makeFolders(const std::string& folder) {
    for (size_t p = folder.find(kFolderSeparator, 1); p != std::string::npos;
         p = folder.find(kFolderSeparator, p + 1)) {
        const std::string part = folder.substr(0, p);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

void tagLine(std::string& text, std::string_view tag, std::string_view value) {
    text.append("<").append(tag).append(">").append(value);
    text.append("</").append(tag).append(">\r\n");
}

// The companion is the program's own file, so it keeps file names in UTF-8 exactly as the
// system gives them.
std::string companionText(const App& app) {
    const State& s = app.state;
    const std::string original = s.currentFileFolder + s.currentFileName;
    const FileStamp stamp = app.currentFileStamp.path == original && !s.currentFileName.empty()
                                ? app.currentFileStamp.stamp
                                : FileStamp{};
    std::string text = "<?xml version=\"1.0\"?>\r\n";
    tagLine(text, "originalFolder", s.currentFileFolder);
    tagLine(text, "originalName", s.currentFileName);
    tagLine(text, "originalExists", stamp.exists ? "1" : "0");
    tagLine(text, "originalSize", std::to_string(stamp.size));
    tagLine(text, "originalTime", std::to_string(stamp.modifiedNs));
    tagLine(text, "time", std::to_string(std::time(nullptr)));
    tagLine(text, "processId", std::to_string(::getpid()));
    tagLine(text, "processStart", ownProcessStart());
    tagLine(text, "host", hostName());
    return text;
}

bool endsWithPlanExtension(std::string_view name) {
    if (name.size() <= kCopyExtension.size())
        return false;
    const std::string_view end = name.substr(name.size() - kCopyExtension.size());
    return std::equal(end.begin(), end.end(), kCopyExtension.begin(), [](char a, char b) {
        return a == b || (a >= 'A' && a <= 'Z' && a - 'A' + 'a' == b);
    });
}

// Whether the companion names a plan file the user may have had open: an absolute folder
// ending with its separator, and in it a plain file name ending in .vlp. Anything else (a
// relative folder, a name climbing out of its folder or into another) says nothing the save
// could be trusted to write to.
bool namesAPlanFile(const RecoveryCopy& copy) {
    const std::string& folder = copy.originalFolder;
    const std::string& name = copy.originalName;
    return !folder.empty() && folder.front() == kFolderSeparator &&
           folder.back() == kFolderSeparator && folder.find('\0') == std::string::npos &&
           name.find(kFolderSeparator) == std::string::npos &&
           name.find('\0') == std::string::npos && endsWithPlanExtension(name);
}

RecoveryCopy companionOf(std::string_view text) {
    RecoveryCopy copy;
    copy.originalFolder = getTagValue(text, "originalFolder");
    copy.originalName = getTagValue(text, "originalName");
    copy.originalStamp.exists = getTagValue(text, "originalExists") == "1";
    copy.originalStamp.size = parsedNumber<std::uint64_t>(getTagValue(text, "originalSize"));
    copy.originalStamp.modifiedNs = parsedNumber<std::int64_t>(getTagValue(text, "originalTime"));
    copy.madeAt = parsedNumber<std::int64_t>(getTagValue(text, "time"));
    copy.processId = parsedNumber<long>(getTagValue(text, "processId"));
    copy.processStart = getTagValue(text, "processStart");
    copy.host = getTagValue(text, "host");
    if (!namesAPlanFile(copy)) {
        copy.originalFolder.clear();
        copy.originalName.clear();
        copy.originalStamp = {};
    }
    return copy;
}

std::string timeText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[64] = {};
    if (!::localtime_r(&t, &local) ||
        std::strftime(text, sizeof text, "%d.%m.%Y kl. %H.%M", &local) == 0)
        return "et ukjent tidspunkt";
    return text;
}

std::string question(const RecoveryCopy& copy) {
    const std::string name = copy.originalName.empty() ? std::string(kNewProjectName)
                                                       : copy.originalFolder + copy.originalName;
    return "Virlo ble ikke avsluttet på vanlig måte. Vil du gjenopprette endringene i «" + name +
           "» fra " + timeText(copy.madeAt) + "?";
}

// Whether anything stands at path, a link included.
bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// An unreadable copy is never deleted: it is renamed so it is not offered again, and said.
void setAside(App& app, const std::string& stem, const std::string& reason) {
    const std::string companion = stem + std::string(kCompanionExtension);
    const std::string project = stem + std::string(kCopyExtension);
    std::string kept = companion + std::string(kKeptExtension);
    ::rename(companion.c_str(), kept.c_str());
    if (entryExists(project)) {
        kept = project + std::string(kKeptExtension);
        ::rename(project.c_str(), kept.c_str());
    }
    app.toolkit.messageBox("Gjenopprettingskopien «" + project + "» kan ikke leses.\n" + reason +
                               "\nDen er lagt til side som «" + kept + "».",
                           "", MessageIcon::Exclamation, MessageButtons::Ok);
}

void removePair(const std::string& stem) {
    // The copy goes first: a companion left alone names nothing to offer.
    ::unlink((stem + std::string(kCopyExtension)).c_str());
    ::unlink((stem + std::string(kCompanionExtension)).c_str());
}

// The stems (folder and name without extension) of every companion in the folder.
std::vector<std::string> companionStems(const std::string& folder) {
    std::vector<std::string> stems;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return stems;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with("virlo-") && name.ends_with(kCompanionExtension))
            stems.push_back(folder +
                            std::string(name.substr(0, name.size() - kCompanionExtension.size())));
    }
    ::closedir(dir);
    return stems;
}

} // namespace

std::string recoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state && state[0] == kFolderSeparator) {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != kFolderSeparator)
            return {};
        base = std::string(home) + "/.local/state";
    }
    if (base.back() != kFolderSeparator)
        base += kFolderSeparator;
    return base + "virlo/recovery/";
}

bool recoveryCopyDue(const App& app, std::uint64_t lastCopiedChange) {
    return !app.state.isSaved && app.state.changeCount != lastCopiedChange;
}

bool writeRecoveryCopy(const App& app, std::string* reason) {
    const std::string folder = recoveryFolder();
    if (folder.empty()) {
        if (reason)
            *reason = "Fant ingen hjemmemappe.";
        return false;
    }
    if (!makeFolders(folder)) {
        if (reason)
            *reason = systemErrorText(errno);
        return false;
    }
    if (const std::string refusal = privateFolderRefusal(folder); !refusal.empty()) {
        if (reason)
            *reason = refusal;
        return false;
    }
    // The companion first: a copy is never there without it saying what it is.
    const std::string stem = ownStem();
    return writePrivateFile(stem + std::string(kCompanionExtension), companionText(app), reason) &&
           writePrivateFile(stem + std::string(kCopyExtension), encodeCp1252(projectFileText(app)),
                            reason);
}

void removeRecoveryCopy() {
    if (!recoveryFolder().empty())
        removePair(ownStem());
}

bool copyOwnerRunning(const RecoveryCopy& copy) {
    // A copy from another machine sharing this folder cannot be judged from here.
    if (copy.host != hostName())
        return true;
    if (copy.processId <= 0 ||
        (::kill(static_cast<pid_t>(copy.processId), 0) != 0 && errno == ESRCH))
        return false;
    const std::string start = processStartOf(copy.processId);
    // Without /proc a live id is all there is to go by.
    if (start.empty() || copy.processStart.empty())
        return true;
    return start == copy.processStart;
}

bool recoveryFolderRefusalShown() {
    return !refusalShownFor().empty() && refusalShownFor() == recoveryFolder();
}

bool offerRecoveryCopies(App& app) {
    const std::string folder = recoveryFolder();
    if (folder.empty())
        return false;
    // Anyone who may write in the folder could have put anything there: it is left alone.
    if (const std::string refusal = privateFolderRefusal(folder); !refusal.empty()) {
        refusalShownFor() = folder;
        app.toolkit.messageBox("Virlo bruker ikke «" + folder + "» til gjenopprettingskopier.\n" +
                                   refusal +
                                   "\nProgrammet går videre uten kopier, så endringene er ikke "
                                   "sikret mot krasj før du lagrer.",
                               "", MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    }
    std::vector<RecoveryCopy> abandoned;
    for (const std::string& stem : companionStems(folder)) {
        std::string reason;
        const auto text = readFileBytes(stem + std::string(kCompanionExtension), &reason,
                                        {.followLinks = false, .maxBytes = kCompanionLimit});
        if (!text) {
            setAside(app, stem, reason);
            continue;
        }
        RecoveryCopy copy = companionOf(*text);
        copy.companionPath = stem + std::string(kCompanionExtension);
        copy.projectPath = stem + std::string(kCopyExtension);
        if (copy.processId <= 0) {
            setAside(app, stem, "Opplysningene om kopien er ufullstendige.");
            continue;
        }
        if (copyOwnerRunning(copy))
            continue;
        // The program ended between writing the companion and its first copy: nothing to offer.
        if (!entryExists(copy.projectPath)) {
            ::unlink(copy.companionPath.c_str());
            continue;
        }
        abandoned.push_back(std::move(copy));
    }
    std::sort(abandoned.begin(), abandoned.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.madeAt > b.madeAt; });

    for (const RecoveryCopy& copy : abandoned) {
        const std::string stem =
            copy.projectPath.substr(0, copy.projectPath.size() - kCopyExtension.size());
        std::string reason;
        const auto bytes = readFileBytes(copy.projectPath, &reason, {.followLinks = false});
        if (!bytes) {
            setAside(app, stem, reason);
            continue;
        }
        std::string doc = decodeCp1252(*bytes);
        if (app.toolkit.messageBox(question(copy), "", MessageIcon::Exclamation,
                                   MessageButtons::YesNo) != Answer::Yes) {
            removePair(stem);
            continue;
        }
        loadAndReleaseProjectText(app, std::move(doc));
        State& s = app.state;
        s.currentFileFolder = copy.originalFolder;
        s.currentFileName = copy.originalName;
        app.currentFileStamp = {copy.originalFolder + copy.originalName, copy.originalStamp};
        s.markModified();
        // The work is this program's now: its own copy replaces the old one, which stays
        // until that is written.
        if (writeRecoveryCopy(app))
            removePair(stem);
        return true;
    }
    return false;
}

} // namespace virlo
