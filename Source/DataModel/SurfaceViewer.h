#pragma once

#include "Core/EventProvider.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/FunctionViewer.h"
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

// The surface viewer: the shared body with a third (value) axis configuration.
class CSurfaceViewer : public TFunctionViewer<ISurfaceViewer, Math::IBinaryFunction, Objects::IConstSurfaceInfo>
{
public:
    explicit CSurfaceViewer(Objects::IConstCaptureSurface& surface) : TFunctionViewer(surface) {}

    IParamViewerConfig& GetZViewerConfig() override { return GetConfig(2); }
    const IParamViewerConfig& GetZViewerConfigConst() const override { return GetConfig(2); }
    float GetSurfacePosition(float xPosition, float yPosition, bool clamp) const override
    {
        return GetPosition(clamp, xPosition, yPosition);
    }
    Core::IEventProvider& GetSurfaceChangedEvent() override { return GetFunctionChangedEvent(); }
    Objects::IConstCaptureSurface& GetSurface() override { return GetObject(); }
    // Connect (of the shared body) is announced by the three configurations and nothing else.
};

}  // namespace Zephal::DataModel::Controls
