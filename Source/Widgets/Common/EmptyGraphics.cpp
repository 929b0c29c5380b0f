/*
 * Points are in the drawer's own coordinates from (0,0); a zero width or height is never hit.
 */
#include "Widgets/Common/EmptyGraphics.h"

namespace Zephal::Graphics {

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point)
{
    const Core::C2DSize size = GetSize();
    return m_HitTestable && point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height;
}

}  // namespace Zephal::Graphics
