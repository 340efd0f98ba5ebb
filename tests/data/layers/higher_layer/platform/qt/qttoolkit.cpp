#include "platform/qt/qttoolkit.h"

#include "export/qt/surfacebitmap.h"
