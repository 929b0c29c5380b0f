#pragma once

#include "Core/Command.h"
#include "Core/Connect.h"
#include "Core/EventProvider.h"
#include "Core/Update.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/ParamViewerConfig.h"

namespace Zephal::DataModel::Controls {

// The binding of a display widget to a curve, with one viewer configuration per axis built over the
// curve's axis descriptions. Its capture is the curve's.
class ICurveViewer : public virtual Core::IConstCapture
{
public:
    // Vertical curves run their argument along the height of the display.
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() const = 0;
    virtual IParamViewerConfig& GetXViewerConfig() = 0;
    virtual const IParamViewerConfig& GetXViewerConfigConst() const = 0;
    virtual IParamViewerConfig& GetYViewerConfig() = 0;
    virtual const IParamViewerConfig& GetYViewerConfigConst() const = 0;
    virtual Objects::IConstCaptureCurve& GetCurve() = 0;
    // The display y position of the curve at a display x position: x value through the x
    // configuration, the curve's current function there, then the y configuration.
    virtual float GetCurvePosition(float xPosition, bool clamp) const = 0;
    // Gives both configurations their descriptions' natural positions counts again.
    virtual void ResetPositions() = 0;
    // The curve or anything that changes its drawing changed.
    virtual Core::IEventProvider& GetCurveChangedEvent() = 0;
    // An axis configuration or the orientation changed.
    virtual Core::IEventProvider& GetDisplayChangedEvent() = 0;
    // The zoom of an axis configuration changed.
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
};

// Caches nothing of the function: every position request evaluates the curve's current value. The
// curve is not owned and must outlive the connection.
class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<Objects::IConstCaptureCurve>
{
public:
    explicit CCurveViewer(Objects::IConstCaptureCurve& curve);
    CCurveViewer(const CCurveViewer&) = delete;
    CCurveViewer& operator=(const CCurveViewer&) = delete;
    ~CCurveViewer() override;

    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCaptureEvent; }
    bool IsCaptured() const override { return m_Curve->IsCaptured(); }

    void SetVertical(bool vertical) override;
    bool IsVertical() const override { return m_Vertical; }
    IParamViewerConfig& GetXViewerConfig() override { return m_XConfig; }
    const IParamViewerConfig& GetXViewerConfigConst() const override { return m_XConfig; }
    IParamViewerConfig& GetYViewerConfig() override { return m_YConfig; }
    const IParamViewerConfig& GetYViewerConfigConst() const override { return m_YConfig; }
    Objects::IConstCaptureCurve& GetCurve() override { return *m_Curve; }
    float GetCurvePosition(float xPosition, bool clamp) const override;
    void ResetPositions() override;
    Core::IEventProvider& GetCurveChangedEvent() override { return m_CurveChangedEvent; }
    Core::IEventProvider& GetDisplayChangedEvent() override { return m_DisplayChangedEvent; }
    Core::IEventProvider& GetZoomChangedEvent() override { return m_ZoomChangedEvent; }

    // Follows the new curve and its axis descriptions, then announces a curve change.
    void Connect(Objects::IConstCaptureCurve& curve) override;
    // Announces a curve change.
    void Update() override { m_CurveChangedEvent.Notify(); }

private:
    void AddCurveListeners();
    void RemoveCurveListeners();
    void OnConfigChanged();
    void OnConfigZoomChanged() { m_ZoomChangedEvent.Notify(); }

    Objects::IConstCaptureCurve* m_Curve = nullptr;
    CParamViewerConfig m_XConfig;
    CParamViewerConfig m_YConfig;
    Core::CEventProvider m_CurveChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    Core::CEventProvider m_DisplayChangedEvent;
    Core::CEventProvider m_ZoomChangedEvent;
    Core::TCommand<Core::IUpdate> m_ValueListener{this, &Core::IUpdate::Update};
    Core::TConstCommand<Core::CEventProvider> m_BeginListener{&m_BeginCaptureEvent, &Core::CEventProvider::Notify};
    Core::TConstCommand<Core::CEventProvider> m_EndListener{&m_EndCaptureEvent, &Core::CEventProvider::Notify};
    Core::TCommand<CCurveViewer> m_ConfigListener{this, &CCurveViewer::OnConfigChanged};
    Core::TCommand<CCurveViewer> m_ConfigZoomListener{this, &CCurveViewer::OnConfigZoomChanged};
    bool m_Vertical = false;
};

}  // namespace Zephal::DataModel::Controls
