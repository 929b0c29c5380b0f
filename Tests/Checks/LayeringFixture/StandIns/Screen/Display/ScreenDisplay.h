#pragma once

// A stand-in's higher room: it may include the rooms below it.
#include "Screen/Loop/ScreenLoop.h"

int ScreenDisplayPass();
