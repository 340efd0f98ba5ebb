#include "cli/exporter.h"

#include "ui/startup.h"
