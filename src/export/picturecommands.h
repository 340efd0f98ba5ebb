// The board as a picture: saved as a BMP file of the whole board at its current size and zoom,
// also the parts outside the window, or as a PNG, SVG or PDF of its cells; or put on the
// clipboard, the whole board.
#pragma once

#include <cstdint>

#include "platform/toolkit.h"

namespace virlo {

struct App;

// The largest picture the BMP format can hold: its sizes are 32-bit.
bool fitsBmpFile(PixelSize size);
// The clipboard takes the picture as one image in memory; beyond this it is refused.
inline constexpr std::int64_t kMaxClipboardPixels = 64LL * 1024 * 1024;

// "Lagre som bilde": the format is the one the file name's ending names, else the type chosen
// in the dialog's list.
void savePicture(App& app);
// Ctrl+C: the picture only.
void copyPictureToClipboard(App& app);

} // namespace virlo
