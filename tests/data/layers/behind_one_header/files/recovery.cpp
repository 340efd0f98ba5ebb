#include "files/recovery.h"
#include "board/redraw/drawingsahead.h"
