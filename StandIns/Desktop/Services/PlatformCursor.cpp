/*
 * Maps integer cursor kinds to the desktop's pointer shapes and hands out new cursors of those
 * shapes. Each new cursor starts with a single reference, which belongs to the caller.
 */
#include "Desktop/Services/PlatformCursor.h"

namespace Zephal::Desktop {

ECursorShape GetShapeForCursorKind(int kind)
{
    switch (kind) {
    case 1:
        return ECursorShape::PointingHand;
    case 2:
        return ECursorShape::Crosshair;
    case 4:
        return ECursorShape::ResizeUp;
    case 5:
    case 6:
        return ECursorShape::ResizeLeftRight;
    case 7:
        return ECursorShape::ResizeUpDown;
    case 10:
        return ECursorShape::NotAllowed;
    case 12:
        return ECursorShape::IBeam;
    case 13:
        return ECursorShape::OpenHand;
    // Kinds not listed, such as 3, 8, 9, 11 or any negative value, fall back to the arrow rather
    // than failing.
    default:
        return ECursorShape::Arrow;
    }
}

CPlatformCursor* GetCursorForShape(int kind)
{
    return new CPlatformCursor(GetShapeForCursorKind(kind));
}

CPlatformCursor* LoadCursorFile(const char*)
{
    return nullptr;
}

}  // namespace Zephal::Desktop
