#pragma once

#include "core/codec.h"
