#include "board/cell.h"

#include "core/codec.h"
#include "ui/mainwindow.h"
