#pragma once

#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureObjectLink.h"

namespace Zephal::DataModel::Objects {

// Keeps a writable curve equal to another: each transfer gives the destination its own copy of the
// source's function.
class CCaptureCurveLink : public TCaptureObjectLink<IConstCaptureCurve, ICaptureCurve>
{
public:
    CCaptureCurveLink(IConstCaptureCurve* source = nullptr, ICaptureCurve* destination = nullptr)
        : TCaptureObjectLink(source, destination)
    {
    }
};

}  // namespace Zephal::DataModel::Objects
