#include "board/view.h"
#include "board/redraw/redraw.h"
#include "board/redraw/redrawmemory.h"
