#pragma once

#include "Core/2DPoint.h"

#include <string>

namespace Zephal::Desktop {

class CDesktopView;

// What the desktop asks for the text of a tooltip rectangle when the tooltip shows: view and point
// (view coordinates) are where the pointer rests, tag and userData those of the registration.
// False gives no tooltip; true shows text (empty text shows an empty tooltip).
class ITooltipOwner
{
public:
    virtual bool GetTooltipText(CDesktopView& view, int tag, const Core::C2DPoint& point, void* userData,
                                std::string& text) = 0;

protected:
    virtual ~ITooltipOwner() = default;
};

// How long the pointer rests before a tooltip shows on a real display.
constexpr int kTooltipDelayMs = 700;

}  // namespace Zephal::Desktop
