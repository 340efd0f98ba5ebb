// Files of the program's own that no one else may read, kept in a folder of the user's own:
// written with the owner's permission bits only. They are read with readFileBytes, links not
// followed.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

// Replaces the file at path whole with bytes, readable and writable by the owner alone. A link
// at path is replaced itself, never written through.
bool writePrivateFile(const std::string& path, std::string_view bytes, std::string* reason);

// Why the folder may not hold such files, in Norwegian: it is a link or a file, belongs to
// another user, or others may write in it. Empty when it is fit, or not there yet.
std::string privateFolderRefusal(const std::string& folder);

} // namespace virlo
