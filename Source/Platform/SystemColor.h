#pragma once

#include "Core/Color.h"

namespace Zephal::GUI {

// The desktop's colours for text widgets: 0 the text colour, 1 and 2 the text background; any other
// index black. Fixed on this desktop, so any thread may ask.
Graphics::CColor GetSystemColor(int index);

}  // namespace Zephal::GUI
