#pragma once

#include "Core/Command.h"
#include "Core/Connect.h"
#include "Core/EventProvider.h"
#include "Core/Update.h"
#include "DataModel/Capture.h"
#include "DataModel/FunctionInfo.h"
#include "DataModel/ParamViewerConfig.h"

#include <array>
#include <cstddef>
#include <utility>

namespace Zephal::DataModel::Controls {

// The body every function viewer shares: the binding of a display widget to a captured function
// (a curve, a surface) with one viewer configuration per axis of its description, the arguments
// first and the value last. TInterface is the viewer interface served. The connected object is not
// owned and must outlive the connection. Nothing of the function is cached: every position request
// evaluates the object's current value.
template <class TInterface, class TFunction, class TInfo>
class TFunctionViewer : public virtual TInterface,
                        public virtual Core::IUpdate,
                        public virtual Core::TIConnect<TIConstCaptureObject<const TFunction&, TInfo>>
{
public:
    using Captured = TIConstCaptureObject<const TFunction&, TInfo>;
    using Axes = Objects::TFunctionAxes<TInfo>;
    static constexpr std::size_t AxisCount = Axes::Count;

    TFunctionViewer(const TFunctionViewer&) = delete;
    TFunctionViewer& operator=(const TFunctionViewer&) = delete;
    ~TFunctionViewer() override
    {
        RemoveObjectListeners();
        for (CParamViewerConfig& config : m_Configs) {
            config.GetChangedEvent().RemoveListener(&m_ConfigListener);
            config.GetZoomChangedEvent().RemoveListener(&m_ConfigZoomListener);
        }
    }

    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCaptureEvent; }
    bool IsCaptured() const override { return m_Object->IsCaptured(); }

    IParamViewerConfig& GetXViewerConfig() override { return m_Configs[0]; }
    const IParamViewerConfig& GetXViewerConfigConst() const override { return m_Configs[0]; }
    IParamViewerConfig& GetYViewerConfig() override { return m_Configs[1]; }
    const IParamViewerConfig& GetYViewerConfigConst() const override { return m_Configs[1]; }
    // Gives every configuration its description's natural positions count again, in axis order.
    void ResetPositions() override
    {
        for (CParamViewerConfig& config : m_Configs)
            config.ResetSteps();
    }
    // An axis configuration (or, where there is one, the orientation) changed.
    Core::IEventProvider& GetDisplayChangedEvent() override { return m_DisplayChangedEvent; }
    // The zoom of an axis configuration changed.
    Core::IEventProvider& GetZoomChangedEvent() override { return m_ZoomChangedEvent; }

    // Follows the new object and gives each configuration its axis description in axis order; each
    // configuration announces its change (display, then function changed).
    void Connect(Captured& object) override { Follow(object); }
    // Announces a change of the function.
    void Update() override { m_FunctionChangedEvent.Notify(); }

protected:
    explicit TFunctionViewer(Captured& object)
        : m_Configs(MakeConfigs(object.GetInfo(), std::make_index_sequence<AxisCount>()))
    {
        for (CParamViewerConfig& config : m_Configs) {
            config.GetChangedEvent().AddListener(&m_ConfigListener);
            config.GetZoomChangedEvent().AddListener(&m_ConfigZoomListener);
        }
        Follow(object);
    }

    Captured& GetObject() const { return *m_Object; }
    CParamViewerConfig& GetConfig(std::size_t axis) { return m_Configs[axis]; }
    const CParamViewerConfig& GetConfig(std::size_t axis) const { return m_Configs[axis]; }
    // The object or anything that changes its drawing changed.
    Core::IEventProvider& GetFunctionChangedEvent() { return m_FunctionChangedEvent; }
    // Display changed, then function changed.
    void NotifyDisplayChanged()
    {
        m_DisplayChangedEvent.Notify();
        m_FunctionChangedEvent.Notify();
    }

    // The display position on the value axis of the function at one display position per
    // argument: each position becomes a value through its axis configuration, the current
    // function is evaluated there, and the result goes through the value axis's configuration.
    template <class... TPosition>
    requires(sizeof...(TPosition) == AxisCount - 1) float GetPosition(bool clamp, TPosition... positions) const
    {
        const std::array<float, AxisCount - 1> arguments = ToValues({positions...});
        const float value = Evaluate(arguments, std::make_index_sequence<AxisCount - 1>());
        return m_Configs[AxisCount - 1].ValueToPosition(value, clamp);
    }

private:
    template <std::size_t... Axis>
    static std::array<CParamViewerConfig, AxisCount> MakeConfigs(const TInfo& info, std::index_sequence<Axis...>)
    {
        return {CParamViewerConfig(Axes::Get(info, Axis))...};
    }

    std::array<float, AxisCount - 1> ToValues(const std::array<float, AxisCount - 1>& positions) const
    {
        std::array<float, AxisCount - 1> values{};
        for (std::size_t axis = 0; axis < AxisCount - 1; ++axis)
            values[axis] = m_Configs[axis].PositionToValue(positions[axis]);
        return values;
    }

    template <std::size_t... Axis>
    float Evaluate(const std::array<float, AxisCount - 1>& arguments, std::index_sequence<Axis...>) const
    {
        return m_Object->Get().Evaluate(arguments[Axis]...);
    }

    void Follow(Captured& object)
    {
        RemoveObjectListeners();
        m_Object = &object;
        m_Object->GetValueChangedEvent().AddListener(&m_ValueListener);
        m_Object->GetBeginCaptureEvent().AddListener(&m_BeginListener);
        m_Object->GetEndCaptureEvent().AddListener(&m_EndListener);
        const TInfo& info = m_Object->GetInfo();
        for (std::size_t axis = 0; axis < AxisCount; ++axis)
            m_Configs[axis].SetParamInfo(Axes::Get(info, axis));
    }

    void RemoveObjectListeners()
    {
        if (m_Object == nullptr)
            return;
        m_Object->GetValueChangedEvent().RemoveListener(&m_ValueListener);
        m_Object->GetBeginCaptureEvent().RemoveListener(&m_BeginListener);
        m_Object->GetEndCaptureEvent().RemoveListener(&m_EndListener);
    }

    void OnConfigZoomChanged() { m_ZoomChangedEvent.Notify(); }

    Captured* m_Object = nullptr;
    std::array<CParamViewerConfig, AxisCount> m_Configs;
    Core::CEventProvider m_FunctionChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    Core::CEventProvider m_DisplayChangedEvent;
    Core::CEventProvider m_ZoomChangedEvent;
    Core::TCommand<Core::IUpdate> m_ValueListener{this, &Core::IUpdate::Update};
    Core::TConstCommand<Core::CEventProvider> m_BeginListener{&m_BeginCaptureEvent, &Core::CEventProvider::Notify};
    Core::TConstCommand<Core::CEventProvider> m_EndListener{&m_EndCaptureEvent, &Core::CEventProvider::Notify};
    Core::TCommand<TFunctionViewer> m_ConfigListener{this, &TFunctionViewer::NotifyDisplayChanged};
    Core::TCommand<TFunctionViewer> m_ConfigZoomListener{this, &TFunctionViewer::OnConfigZoomChanged};
};

}  // namespace Zephal::DataModel::Controls
