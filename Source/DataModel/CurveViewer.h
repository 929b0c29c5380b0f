#pragma once

#include "Core/EventProvider.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/FunctionViewer.h"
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

// The curve viewer: the shared body with an orientation flag, and a connection that ends with a
// curve-changed announcement.
class CCurveViewer : public TFunctionViewer<ICurveViewer, Math::IFunction, Objects::IConstCurveInfo>
{
public:
    explicit CCurveViewer(Objects::IConstCaptureCurve& curve) : TFunctionViewer(curve) {}

    // Stores a different orientation, then announces display and curve changed.
    void SetVertical(bool vertical) override;
    bool IsVertical() const override { return m_Vertical; }
    Objects::IConstCaptureCurve& GetCurve() override { return GetObject(); }
    float GetCurvePosition(float xPosition, bool clamp) const override { return GetPosition(clamp, xPosition); }
    Core::IEventProvider& GetCurveChangedEvent() override { return GetFunctionChangedEvent(); }

    // Follows the new curve and its axis descriptions, then announces a curve change.
    void Connect(Objects::IConstCaptureCurve& curve) override;

private:
    bool m_Vertical = false;
};

}  // namespace Zephal::DataModel::Controls
