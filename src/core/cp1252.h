// Windows-1252, the code page of every file the program reads and writes. Internal text is
// UTF-8. The five bytes the code page leaves undefined map to the C1 controls of the same
// value, so any byte sequence survives a read followed by a write.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

std::string decodeCp1252(std::string_view bytes);
// The same in two passes over any piece of the bytes (each byte is a character of its own):
// how long the piece's UTF-8 is, and that UTF-8 written to out, which has room for it.
size_t decodedCp1252Size(std::string_view bytes);
void decodeCp1252Into(std::string_view bytes, char* out);

// Characters the code page cannot hold (and invalid UTF-8) become "?"; lossy is set then.
std::string encodeCp1252(std::string_view utf8, bool* lossy = nullptr);

// Whether every character of utf8 has a byte in the code page.
bool fitsCp1252(std::string_view utf8);

} // namespace virlo
