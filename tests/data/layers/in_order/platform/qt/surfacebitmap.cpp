#include "platform/qt/surfacebitmap.h"

#include "board/cell.h"
