#pragma once

#include "DataModel/CaptureFunctionValueParam.h"

namespace Zephal::DataModel::Objects {

// f(x, y): a surface read at the values of an x and a y parameter.
class CCaptureSurfaceValueParam : public TCaptureFunctionValueParam<IConstCaptureSurface, 2>
{
public:
    // Any input may be null.
    CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* xParam, IConstCaptureParam* yParam)
    {
        SetSurface(surface);
        SetXParam(xParam);
        SetYParam(yParam);
    }

    void SetSurface(IConstCaptureSurface* surface) { SetFunctionSource(surface); }
    void SetXParam(IConstCaptureParam* xParam) { SetArgument(0, xParam); }
    void SetYParam(IConstCaptureParam* yParam) { SetArgument(1, yParam); }
};

}  // namespace Zephal::DataModel::Objects
