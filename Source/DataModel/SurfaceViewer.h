#pragma once

#include "Core/Command.h"
#include "Core/Connect.h"
#include "Core/EventProvider.h"
#include "Core/Update.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/ParamViewerConfig.h"

namespace Zephal::DataModel::Controls {

// The binding of a display widget to a surface, with one viewer configuration per axis: x and y for
// the two arguments, z for the value. Its capture is the surface's.
class ISurfaceViewer : public virtual Core::IConstCapture
{
public:
    virtual IParamViewerConfig& GetXViewerConfig() = 0;
    virtual const IParamViewerConfig& GetXViewerConfigConst() const = 0;
    virtual IParamViewerConfig& GetYViewerConfig() = 0;
    virtual const IParamViewerConfig& GetYViewerConfigConst() const = 0;
    virtual IParamViewerConfig& GetZViewerConfig() = 0;
    virtual const IParamViewerConfig& GetZViewerConfigConst() const = 0;
    // The display z position of the surface at display x and y positions.
    virtual float GetSurfacePosition(float xPosition, float yPosition, bool clamp) const = 0;
    // Gives the three configurations their descriptions' natural positions counts again.
    virtual void ResetPositions() = 0;
    // The surface or anything that changes its drawing changed.
    virtual Core::IEventProvider& GetSurfaceChangedEvent() = 0;
    // An axis configuration changed.
    virtual Core::IEventProvider& GetDisplayChangedEvent() = 0;
    // The zoom of an axis configuration changed.
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual Objects::IConstCaptureSurface& GetSurface() = 0;
};

// Caches nothing of the function: every position request evaluates the surface's current value.
// The surface is not owned and must outlive the connection.
class CSurfaceViewer : public virtual ISurfaceViewer,
                       public virtual Core::IUpdate,
                       public virtual Core::TIConnect<Objects::IConstCaptureSurface>
{
public:
    explicit CSurfaceViewer(Objects::IConstCaptureSurface& surface);
    CSurfaceViewer(const CSurfaceViewer&) = delete;
    CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;
    ~CSurfaceViewer() override;

    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCaptureEvent; }
    bool IsCaptured() const override { return m_Surface->IsCaptured(); }

    IParamViewerConfig& GetXViewerConfig() override { return m_XConfig; }
    const IParamViewerConfig& GetXViewerConfigConst() const override { return m_XConfig; }
    IParamViewerConfig& GetYViewerConfig() override { return m_YConfig; }
    const IParamViewerConfig& GetYViewerConfigConst() const override { return m_YConfig; }
    IParamViewerConfig& GetZViewerConfig() override { return m_ZConfig; }
    const IParamViewerConfig& GetZViewerConfigConst() const override { return m_ZConfig; }
    float GetSurfacePosition(float xPosition, float yPosition, bool clamp) const override;
    void ResetPositions() override;
    Core::IEventProvider& GetSurfaceChangedEvent() override { return m_SurfaceChangedEvent; }
    Core::IEventProvider& GetDisplayChangedEvent() override { return m_DisplayChangedEvent; }
    Core::IEventProvider& GetZoomChangedEvent() override { return m_ZoomChangedEvent; }
    Objects::IConstCaptureSurface& GetSurface() override { return *m_Surface; }

    // Follows the new surface and its axis descriptions; the configurations announce the change.
    void Connect(Objects::IConstCaptureSurface& surface) override;
    // Announces a surface change.
    void Update() override { m_SurfaceChangedEvent.Notify(); }

private:
    void AddSurfaceListeners();
    void RemoveSurfaceListeners();
    void OnConfigChanged();
    void OnConfigZoomChanged() { m_ZoomChangedEvent.Notify(); }

    Objects::IConstCaptureSurface* m_Surface = nullptr;
    CParamViewerConfig m_XConfig;
    CParamViewerConfig m_YConfig;
    CParamViewerConfig m_ZConfig;
    Core::CEventProvider m_SurfaceChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    Core::CEventProvider m_DisplayChangedEvent;
    Core::CEventProvider m_ZoomChangedEvent;
    Core::TCommand<Core::IUpdate> m_ValueListener{this, &Core::IUpdate::Update};
    Core::TConstCommand<Core::CEventProvider> m_BeginListener{&m_BeginCaptureEvent, &Core::CEventProvider::Notify};
    Core::TConstCommand<Core::CEventProvider> m_EndListener{&m_EndCaptureEvent, &Core::CEventProvider::Notify};
    Core::TCommand<CSurfaceViewer> m_ConfigListener{this, &CSurfaceViewer::OnConfigChanged};
    Core::TCommand<CSurfaceViewer> m_ConfigZoomListener{this, &CSurfaceViewer::OnConfigZoomChanged};
};

}  // namespace Zephal::DataModel::Controls
