// The board as a picture: saved as a 24-bit BMP file or put on the clipboard, always the whole
// board at its current size and zoom, also the parts outside the window.
#pragma once

#include <cstdint>

#include "platform/toolkit.h"

namespace virlo {

struct App;

// The largest picture the BMP format can hold: its sizes are 32-bit.
bool fitsBmpFile(PixelSize size);
// The clipboard takes the picture as one image in memory; beyond this it is refused.
inline constexpr std::int64_t kMaxClipboardPixels = 64LL * 1024 * 1024;

// "Lagre som bilde".
void savePicture(App& app);
// Ctrl+C: the picture only.
void copyPictureToClipboard(App& app);

} // namespace virlo
