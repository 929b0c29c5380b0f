/*
 * Binds three axis viewer configurations to a surface. Changes to any configuration are
 * re-announced as both a display change and a surface change. Connect moves the value and capture
 * listeners to the new surface and gives each configuration the new surface's axis description.
 * GetSurfacePosition maps display x and y through the configurations, evaluates the surface, and
 * maps z back to a display position.
 */
#include "DataModel/SurfaceViewer.h"

#include <initializer_list>

namespace Zephal::DataModel::Controls {

CSurfaceViewer::CSurfaceViewer(Objects::IConstCaptureSurface& surface)
    : m_XConfig(surface.GetInfo().GetXInfo()), m_YConfig(surface.GetInfo().GetYInfo()),
      m_ZConfig(surface.GetInfo().GetZInfo())
{
    // The configuration listeners are registered before Connect, so configuration changes made
    // during Connect are already heard.
    for (CParamViewerConfig* config : {&m_XConfig, &m_YConfig, &m_ZConfig}) {
        config->GetChangedEvent().AddListener(&m_ConfigListener);
        config->GetZoomChangedEvent().AddListener(&m_ConfigZoomListener);
    }
    // Connect's listener removal has to tolerate the state before any surface is set; the null
    // guard below handles it.
    Connect(surface);
}

CSurfaceViewer::~CSurfaceViewer()
{
    // The surface listeners go first; the configurations are members and do not depend on the
    // surface.
    RemoveSurfaceListeners();
    for (CParamViewerConfig* config : {&m_XConfig, &m_YConfig, &m_ZConfig}) {
        config->GetChangedEvent().RemoveListener(&m_ConfigListener);
        config->GetZoomChangedEvent().RemoveListener(&m_ConfigZoomListener);
    }
}

void CSurfaceViewer::AddSurfaceListeners()
{
    m_Surface->GetValueChangedEvent().AddListener(&m_ValueListener);
    m_Surface->GetBeginCaptureEvent().AddListener(&m_BeginListener);
    m_Surface->GetEndCaptureEvent().AddListener(&m_EndListener);
}

void CSurfaceViewer::RemoveSurfaceListeners()
{
    // Covers the first Connect, made from the constructor before any surface is set.
    if (m_Surface == nullptr)
        return;
    m_Surface->GetValueChangedEvent().RemoveListener(&m_ValueListener);
    m_Surface->GetBeginCaptureEvent().RemoveListener(&m_BeginListener);
    m_Surface->GetEndCaptureEvent().RemoveListener(&m_EndListener);
}

void CSurfaceViewer::Connect(Objects::IConstCaptureSurface& surface)
{
    RemoveSurfaceListeners();
    // The old surface's listeners were removed above, so at most one surface ever notifies this
    // viewer.
    m_Surface = &surface;
    AddSurfaceListeners();
    const Objects::IConstSurfaceInfo& info = m_Surface->GetInfo();
    m_XConfig.SetParamInfo(info.GetXInfo());
    m_YConfig.SetParamInfo(info.GetYInfo());
    m_ZConfig.SetParamInfo(info.GetZInfo());
}

void CSurfaceViewer::OnConfigChanged()
{
    // The display change is announced before the surface change.
    m_DisplayChangedEvent.Notify();
    m_SurfaceChangedEvent.Notify();
}

float CSurfaceViewer::GetSurfacePosition(float xPosition, float yPosition, bool clamp) const
{
    // Display positions become axis values through each axis's configuration. The clamp flag is
    // applied only to the z mapping back to a position.
    const float x = m_XConfig.PositionToValue(xPosition);
    const float y = m_YConfig.PositionToValue(yPosition);
    const float z = m_Surface->Get().Evaluate(x, y);
    return m_ZConfig.ValueToPosition(z, clamp);
}

void CSurfaceViewer::ResetPositions()
{
    m_XConfig.ResetSteps();
    m_YConfig.ResetSteps();
    m_ZConfig.ResetSteps();
}

}  // namespace Zephal::DataModel::Controls
