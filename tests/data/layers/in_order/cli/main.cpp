#include "platform/qt/surfacebitmap.h"
#include "startup/startup.h"
