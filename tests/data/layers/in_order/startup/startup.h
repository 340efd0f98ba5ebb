#pragma once

#include "board/cell.h"
