// Files of the program's own that no one else may read, kept in a folder of the user's own:
// written with the owner's permission bits only, and read without following a link or waiting
// on a device or a FIFO that stands where a file should be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace virlo {

// The bytes of a regular file at path, itself no link, of at most limit bytes; nullopt with a
// Norwegian reason otherwise. A file larger than limit is not read at all.
std::optional<std::string> readPrivateFile(const std::string& path, std::uint64_t limit,
                                           std::string* reason);

// Replaces the file at path whole with bytes, readable and writable by the owner alone. A link
// at path is replaced itself, never written through.
bool writePrivateFile(const std::string& path, std::string_view bytes, std::string* reason);

// Why the folder may not hold such files, in Norwegian: it is a link or a file, belongs to
// another user, or others may write in it. Empty when it is fit, or not there yet.
std::string privateFolderRefusal(const std::string& folder);

} // namespace virlo
