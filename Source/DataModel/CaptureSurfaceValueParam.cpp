/*
 * Reads a surface at the current values of an x and a y parameter as one float. Each setter stores
 * its input and attaches it to its own input member. The surface setter first detaches the old
 * surface, then follows the new surface's description and its z axis as the value axis.
 * Disconnect, also run on destruction, sets all three inputs to null, after which Get answers the
 * description's default.
 */
#include "DataModel/CaptureSurfaceValueParam.h"

namespace Zephal::DataModel::Objects {

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* xParam,
                                                     IConstCaptureParam* yParam)
{
    SetSurface(surface);
    SetXParam(xParam);
    SetYParam(yParam);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam()
{
    Disconnect();
}

void CCaptureSurfaceValueParam::SetSurface(IConstCaptureSurface* surface)
{
    m_SurfaceInput.Detach();
    FollowValueAxis(nullptr, nullptr);
    m_Surface = surface;
    if (m_Surface == nullptr)
        return;
    const IConstSurfaceInfo& info = m_Surface->GetInfo();
    FollowValueAxis(&info, &info.GetZInfo());
    m_SurfaceInput.Attach(m_Surface);
}

void CCaptureSurfaceValueParam::SetXParam(IConstCaptureParam* xParam)
{
    m_XParam = xParam;
    m_XInput.Attach(m_XParam);
}

void CCaptureSurfaceValueParam::SetYParam(IConstCaptureParam* yParam)
{
    m_YParam = yParam;
    m_YInput.Attach(m_YParam);
}

void CCaptureSurfaceValueParam::Disconnect()
{
    SetSurface(nullptr);
    SetXParam(nullptr);
    SetYParam(nullptr);
}

float CCaptureSurfaceValueParam::Get() const
{
    if (m_Surface == nullptr || m_XParam == nullptr || m_YParam == nullptr)
        return m_Info.GetDefault();
    return m_Surface->Get().Evaluate(m_XParam->Get(), m_YParam->Get());
}

}  // namespace Zephal::DataModel::Objects
