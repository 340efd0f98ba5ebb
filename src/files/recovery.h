// Crash recovery: while the project has unsaved changes the program keeps a copy of it in the
// project file format in the user's state folder, with a small companion saying what it is a
// copy of. At start-up the copies of programs that are no longer running are offered back.
#pragma once

#include <cstdint>
#include <string>

#include "core/textfile.h"

namespace virlo {

struct App;

// $XDG_STATE_HOME/virlo/recovery/ (an absolute XDG_STATE_HOME only), else
// ~/.local/state/virlo/recovery/; empty when there is no home either.
std::string recoveryFolder();

// One recovery copy as its companion describes it.
struct RecoveryCopy {
    std::string projectPath;    // the copy itself, a project file
    std::string companionPath;  // the tagged-text companion beside it
    std::string originalFolder; // of the project file it was made from; empty for a new project
    std::string originalName;
    FileStamp originalStamp; // that file as the program last read or wrote it
    std::int64_t madeAt = 0; // seconds since the epoch
    long processId = 0;
    std::string processStart; // boot and start time of that process, to tell a reused id
    std::string host;
};

// Whether a copy is wanted now: the project has changes not yet saved and not yet copied.
bool recoveryCopyDue(const App& app, std::uint64_t lastCopiedChange);

// Writes this program's copy and its companion, for the owner's eyes only; false with a
// Norwegian reason, also when the folder is not fit for them.
bool writeRecoveryCopy(const App& app, std::string* reason = nullptr);

// Removes this program's copy, if it has one: the project is saved or given up.
void removeRecoveryCopy();

// Whether the program that made the copy still runs (on this machine, as the same process).
bool copyOwnerRunning(const RecoveryCopy& copy);

// Offers, newest first, every copy left by a program that is no longer running. Ja loads it as
// the unsaved project with the original file as the current one, and the copy becomes this
// program's own; Nei deletes it. A copy that cannot be read is renamed aside and reported.
// True when a copy was restored (the rest wait for the next start). Nothing is read from a
// folder that is not the user's own or that others may write in: that is said, and no copies
// are made there.
bool offerRecoveryCopies(App& app);

// Whether start-up has said that the recovery folder is not used.
bool recoveryFolderRefusalShown();

} // namespace virlo
