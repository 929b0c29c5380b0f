#pragma once

#include "DataModel/BaseFunctionValueParam.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureSurface.h"

namespace Zephal::DataModel::Objects {

// A read-only float parameter whose value is a surface read at the values of an x and a y
// parameter, f(x, y), computed at every read; without all three inputs it reads as its
// description's default. Its description is a copy of the surface's z description. Connecting an
// input announces nothing.
class CCaptureSurfaceValueParam : public CBaseFunctionValueParam
{
public:
    // Any input may be null.
    CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* xParam, IConstCaptureParam* yParam);
    ~CCaptureSurfaceValueParam() override;

    void SetSurface(IConstCaptureSurface* surface);
    void SetXParam(IConstCaptureParam* xParam);
    void SetYParam(IConstCaptureParam* yParam);
    // Drops the surface, then x, then y.
    void Disconnect() override;

    float Get() const override;

private:
    IConstCaptureSurface* m_Surface = nullptr;
    IConstCaptureParam* m_XParam = nullptr;
    IConstCaptureParam* m_YParam = nullptr;
    CInput m_XInput{*this};
    CInput m_YInput{*this};
    CInput m_SurfaceInput{*this};
};

}  // namespace Zephal::DataModel::Objects
