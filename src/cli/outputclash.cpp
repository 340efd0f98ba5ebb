#include "cli/outputclash.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/paths.h"

namespace virlo {
namespace {

// Where a path leads: an existing file by its device and inode, links followed; a file still
// to be made by its folder's device and inode and its name there.
struct Place {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    bool exists = false;
    bool regular = false;
    bool operator==(const Place& other) const {
        return device == other.device && inode == other.inode && name == other.name;
    }
};

Place existingPlace(const struct stat& st) {
    return Place{st.st_dev, st.st_ino, {}, true, S_ISREG(st.st_mode)};
}

std::optional<Place> placeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return existingPlace(st);
    const std::string folder = directoryOf(path);
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return std::nullopt; // no folder to make it in: writing it fails and says so
    return Place{st.st_dev, st.st_ino, fileNameOf(path), false, false};
}

// Standard input or output, which a shell may have opened on any file ("-" >> plan.vlp).
std::optional<Place> standardPlace(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return existingPlace(st);
}

// The plan read from standard input is a file only when the shell opened one there.
std::optional<Place> planPlace(const std::string& project) {
    if (project != "-")
        return placeOf(project);
    const std::optional<Place> input = standardPlace(STDIN_FILENO);
    if (input && input->regular)
        return input;
    return std::nullopt;
}

// Two outputs into one place leave only the later one when it is a file that is replaced.
bool isReplaced(const Place& place) {
    return !place.exists || place.regular;
}

// "filen 'a.png' (--png)", "standard ut (--text)".
std::string named(const Output& output) {
    const std::string option = std::string(" (") + outputOptionName(output.kind) + ")";
    return (output.path == "-" ? "standard ut" : "filen '" + output.path + "'") + option;
}

} // namespace

std::optional<std::string> outputClash(const ExportOptions& options) {
    const std::optional<Place> plan = planPlace(options.project);
    std::vector<std::pair<Place, const Output*>> seen;
    for (const Output& output : options.outputs) {
        const bool toStandardOutput = output.path == "-";
        const std::optional<Place> place =
            toStandardOutput ? standardPlace(STDOUT_FILENO) : placeOf(output.path);
        if (!place)
            continue;
        if (plan && plan->exists && *place == *plan)
            return (options.project == "-" ? std::string("Filen planen leses fra på standard inn")
                                           : "Prosjektfilen '" + options.project + "'") +
                   " er også oppgitt som utdata, " + named(output) +
                   "; den blir ikke skrevet over. Oppgi en annen fil.";
        for (const auto& [earlier, by] : seen)
            if (*place == earlier && isReplaced(*place) && !(toStandardOutput && by->path == "-"))
                return "Samme fil er oppgitt for to utdata, " + named(*by) + " og " +
                       named(output) +
                       "; den siste ville erstattet den første. Oppgi to "
                       "forskjellige filer.";
        seen.emplace_back(*place, &output);
    }
    return std::nullopt;
}

} // namespace virlo
