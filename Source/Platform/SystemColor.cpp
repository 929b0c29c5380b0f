#include "Platform/SystemColor.h"

namespace Zephal::GUI {

Graphics::CColor GetSystemColor(int index)
{
    switch (index) {
    case 1:
    case 2:
        return Graphics::CColor(255, 255, 255);
    default:
        // The text colour and every unknown index.
        return Graphics::CColor(0, 0, 0);
    }
}

}  // namespace Zephal::GUI
