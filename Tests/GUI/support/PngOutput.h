#pragma once

// The pictures of the drawing tests are written by the shared helper (library zephal_png_output).
#include "Support/PngOutput.h"

namespace Zephal::GUITest {

using TestSupport::PixelAt;
using TestSupport::WritePng;

}  // namespace Zephal::GUITest
