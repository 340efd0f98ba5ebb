// The plans opened or saved last, newest first, as the file menu lists them. The list is the
// program's state, not a setting: one absolute path a line in the user's state folder, read
// and written whole each time, so that two running programs share it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace virlo {

struct App;

inline constexpr size_t kRecentPlansKept = 10;

// virlo/recent in the folder of the recovery copies' parent ($XDG_STATE_HOME, an absolute one
// only, else ~/.local/state); empty when there is no home either.
std::string recentPlansPath();

class RecentPlans {
public:
    // The list kept in file; one that is not there or cannot be read is empty. Lines that
    // are empty, relative or longer than any path are passed over, as is a path met before;
    // at most kRecentPlansKept are taken.
    static RecentPlans load(const std::string& file);

    const std::vector<std::string>& paths() const { return paths_; }

    // Puts path first, taking it from where it stood; the oldest beyond kRecentPlansKept
    // goes. Paths are the same when their bytes are. A path that one line cannot hold (a
    // line break in a name) is not listed.
    void remember(const std::string& path);
    void forget(const std::string& path);

    // Writes the list whole over the file it was loaded from, making its folder first; false
    // with a Norwegian reason when that fails.
    bool save(std::string* reason = nullptr) const;

private:
    explicit RecentPlans(std::string file) : file_(std::move(file)) {}

    std::string file_;
    std::vector<std::string> paths_;
};

// A plan chosen from the list kept in listFile: one that is gone is said and taken off the
// list, before anything is asked, since an answer could change nothing; one that is there is
// opened as "Åpne" opens the chosen file, after the same unsaved-changes question.
void openRecentPlan(App& app, const std::string& listFile, const std::string& plan);

} // namespace virlo
