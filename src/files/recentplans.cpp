#include "files/recentplans.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/app.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "files/privatefile.h"
#include "files/projectcommands.h"
#include "files/recovery.h"

namespace virlo {
namespace {

// Ten paths of the longest length take about 40 KB; a file far beyond that is not the list.
constexpr std::uint64_t kMaxListBytes = 1024 * 1024;

constexpr const char* kGoneMessage = "Finner ikke «%». Planen er tatt bort fra listen.";

// Whether one line of the list can name a plan: an absolute path no longer than the system
// takes, without the bytes a line or a path cannot hold.
bool listable(std::string_view path) {
    return !path.empty() && path.front() == kFolderSeparator && path.size() < PATH_MAX &&
           path.find('\n') == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

} // namespace

std::string recentPlansPath() {
    // The recovery copies have their folder in the program's state folder; the list lies in
    // that state folder beside it.
    std::string recovery = recoveryFolder();
    if (recovery.empty())
        return {};
    recovery.pop_back();
    return directoryOf(recovery) + "recent";
}

RecentPlans RecentPlans::load(const std::string& file) {
    RecentPlans plans(file);
    const std::optional<std::string> bytes =
        file.empty()
            ? std::nullopt
            : readFileBytes(file, nullptr, {.followLinks = false, .maxBytes = kMaxListBytes});
    if (!bytes)
        return plans;
    std::string_view rest = *bytes;
    while (!rest.empty() && plans.paths_.size() < kRecentPlansKept) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (listable(line) &&
            std::find(plans.paths_.begin(), plans.paths_.end(), line) == plans.paths_.end())
            plans.paths_.emplace_back(line);
    }
    return plans;
}

void RecentPlans::remember(const std::string& path) {
    const std::string absolute = absolutePath(path);
    if (!listable(absolute))
        return;
    forget(absolute);
    paths_.insert(paths_.begin(), absolute);
    if (paths_.size() > kRecentPlansKept)
        paths_.resize(kRecentPlansKept);
}

void RecentPlans::forget(const std::string& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

bool RecentPlans::save(std::string* reason) const {
    if (file_.empty()) {
        if (reason)
            *reason = "Fant ingen hjemmemappe.";
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(directoryOf(file_), error);
    std::string text;
    for (const std::string& path : paths_)
        text.append(path).append("\n");
    // Which plans the user works on is theirs alone to see.
    return writePrivateFile(file_, text, reason);
}

void openRecentPlan(App& app, const std::string& listFile, const std::string& plan) {
    if (fileExists(plan)) {
        openDroppedProject(app, plan);
        return;
    }
    std::string text = kGoneMessage;
    text.replace(text.find('%'), 1, plan);
    app.toolkit.messageBox(text, "", MessageIcon::Exclamation, MessageButtons::Ok);
    RecentPlans plans = RecentPlans::load(listFile);
    plans.forget(plan);
    plans.save();
}

} // namespace virlo
