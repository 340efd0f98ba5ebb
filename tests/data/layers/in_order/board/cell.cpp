#include "board/cell.h"

#include <vector>

#include "board/redraw/redraw.h"
#include "core/codec.h"
