// A big file read whole and turned from Windows-1252 into the program's UTF-8 on threads, piece
// by piece: each byte of the code page is a character of its own, so the pieces are independent.
#pragma once

#include <optional>
#include <string>

#include "core/textbuffer.h"

namespace virlo {

// The bytes of the file, as readFileBytes gives them: nullopt with the reason when it cannot be
// read or is no regular file.
std::optional<TextBuffer> readFileOnThreads(const std::string& path, std::string* reason);

// The text of bytes, as decodeCp1252 gives it. Plain ASCII, which is the same in both, is
// taken over as it stands; otherwise the bytes are let go once they are decoded.
TextBuffer decodeCp1252OnThreads(TextBuffer bytes);

} // namespace virlo
