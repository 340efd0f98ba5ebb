#pragma once

#include "board/redraw/memory.h"
