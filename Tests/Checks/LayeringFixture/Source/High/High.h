/*
 * Declares the higher library's value and pulls in its extension sub-layer.
 */
#pragma once

#include "High/Ext/HighExtension.h"

int HighValue();
