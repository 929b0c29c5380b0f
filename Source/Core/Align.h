#pragma once

namespace Zephal::Core::Align {

// Where a block sits along the horizontal axis of a wider space. Stored and passed as int.
enum EHAlign
{
    kLeft = 0,
    kHCenter = 1,
    kRight = 2
};

// Where a block sits along the vertical axis of a taller space. Stored and passed as int.
enum EVAlign
{
    kTop = 0,
    kVCenter = 1,
    kBottom = 2
};

}  // namespace Zephal::Core::Align
