#pragma once

// The sub-layer over the base: it may include the base, never the library's other files.
#include "High/Library/HighBase.h"

int HighExtension();
