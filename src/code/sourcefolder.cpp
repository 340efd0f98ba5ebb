/*
 * Walks a folder tree and gives its source files sorted by path, each with its language.
 * findSourceFiles checks the folder and resolves it to a canonical root; FolderWalk then takes
 * folders from a stack, and visit sends an entry on to the stack, to add or to a counter. Paths
 * are kept with links resolved, which lets the two sets of seen paths catch a folder or file
 * reached twice. Whether headers are C or C++ is settled after the walk, since it depends on
 * everything found.
 */
#include "code/sourcefolder.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "code/codereader.h"

namespace virlo {

namespace fs = std::filesystem;

namespace {

// Compares the paths as text, so both must be absolute and resolved. The character after the
// prefix has to be a slash: "/p/ab" begins with "/p/a" but is not inside it. A folder counts as
// inside itself.
bool isInside(const std::string& folder, const std::string& path) {
    if (folder == "/")
        return true;
    return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

bool isHeader(const std::string& path) {
    return path.ends_with(".h");
}

class FolderWalk {
public:
    FolderWalk(std::string root, const std::vector<CodeLanguage>& languages)
        : root_(std::move(root)), languages_(languages) {}

    // False when the root cannot be listed.
    bool run(SourceFiles& found) {
        std::vector<std::string> pending{root_};
        seenFolders_.insert(root_);
        while (!pending.empty()) {
            const std::string folder = pending.back();
            pending.pop_back();
            // The whole listing is read before an entry is visited; an error halfway drops what
            // was read and counts the folder once.
            std::vector<fs::directory_entry> entries;
            std::error_code error;
            for (fs::directory_iterator it(folder, error), end; !error && it != end;
                 it.increment(error))
                entries.push_back(*it);
            if (error) {
                if (folder == root_)
                    return false;
                ++found.unreadable;
                continue;
            }
            for (const fs::directory_entry& entry : entries)
                visit(entry, folder, pending, found);
        }
        return true;
    }

private:
    void visit(const fs::directory_entry& entry, const std::string& folder,
               std::vector<std::string>& pending, SourceFiles& found) {
        std::error_code error;
        const std::string name = entry.path().filename().string();
        // The status of the entry itself, without following it; otherwise a link would look like
        // the file or folder it points to.
        const fs::file_status status = entry.symlink_status(error);
        if (fs::is_symlink(status)) {
            const std::string target = fs::weakly_canonical(entry.path(), error).string();
            if (error) { // links round to each other
                if (isSource(name))
                    ++found.outsideLinks;
                return;
            }
            // A dangling link inside is a file that cannot be read: its status says so.
            const fs::file_status targetStatus = fs::status(target, error);
            const bool isFolder = fs::is_directory(targetStatus);
            // A link round to a folder above it would be walked for ever.
            if (!isInside(root_, target) || (isFolder && isInside(target, folder))) {
                if (isFolder || isSource(name) || isSource(target))
                    ++found.outsideLinks;
                return;
            }
            // The target's path is used, not the link's, so a file reached both ways is one key in
            // seenFiles_.
            if (!isFolder)
                add(target, fs::is_regular_file(targetStatus), found);
            else if (seenFolders_.insert(target).second)
                pending.push_back(target);
            return;
        }
        const std::string path = folder + (folder.ends_with('/') ? "" : "/") + name;
        if (fs::is_directory(status)) {
            if (!name.starts_with(".") && seenFolders_.insert(path).second)
                pending.push_back(path);
            return;
        }
        add(path, fs::is_regular_file(status), found);
    }

    // Decides only whether a link that is not followed is worth counting. A header counts when C++
    // is asked for, whatever language its path gives.
    bool isSource(const std::string& path) const {
        const std::optional<CodeLanguage> language = languageOfPath(path);
        if (!language)
            return false;
        return languages_.empty() || std::ranges::count(languages_, *language) ||
               (isHeader(path) && std::ranges::count(languages_, CodeLanguage::Cpp));
    }

    // Takes files of every known language, also those not asked for, because a C++ source among
    // them may decide what the headers are.
    void add(const std::string& path, bool regular, SourceFiles& found) {
        const std::optional<CodeLanguage> language = languageOfPath(path);
        if (!language || !seenFiles_.insert(path).second)
            return;
        // With root "/p", "/p/src/a.c" becomes "src/a.c"; the root "/" is its own separator, so
        // one character goes.
        const std::string relative = root_ == "/" ? path.substr(1) : path.substr(root_.size() + 1);
        found.files.push_back({relative, path, *language, regular});
    }

    std::string root_;
    const std::vector<CodeLanguage>& languages_;
    std::unordered_set<std::string> seenFolders_;
    std::unordered_set<std::string> seenFiles_;
};

} // namespace

std::optional<SourceFiles> findSourceFiles(const std::string& folder,
                                           const std::vector<CodeLanguage>& languages,
                                           std::string* reason) {
    const auto fail = [&](const std::string& why) -> std::optional<SourceFiles> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    std::error_code error;
    // Looked at without its closing separator, so that a file given as a folder is told as one.
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    const fs::file_status status = fs::status(bare, error);
    if (!fs::exists(status))
        return fail("Mappen «" + folder + "» finnes ikke.");
    if (!fs::is_directory(status))
        return fail("«" + folder + "» er ikke en mappe.");
    const std::string root = fs::canonical(folder, error).string();
    SourceFiles found;
    if (error || !FolderWalk(root, languages).run(found))
        return fail("Mappen «" + folder + "» kan ikke leses.");

    std::ranges::sort(found.files, {}, &SourceFile::path);
    // Headers must be relabelled before the unwanted languages are erased. When only C++ is asked
    // for, a.h stays if a.cpp was found, and goes as C if no C++ source was.
    const bool cpp = std::ranges::any_of(
        found.files, [](const SourceFile& file) { return file.language == CodeLanguage::Cpp; });
    const auto wanted = [&](CodeLanguage language) {
        return languages.empty() || std::ranges::count(languages, language) > 0;
    };
    for (SourceFile& file : found.files)
        if (isHeader(file.path) && cpp && wanted(CodeLanguage::Cpp))
            file.language = CodeLanguage::Cpp;
    std::erase_if(found.files, [&](const SourceFile& file) { return !wanted(file.language); });
    return found;
}

} // namespace virlo
