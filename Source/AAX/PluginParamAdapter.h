#pragma once

#include "Core/CharString.h"
#include "Core/ContainerInterfaces.h"
#include "Core/MTEventProvider.h"
#include "DataModel/CaptureParam.h"

#include <atomic>
#include <memory>

namespace ZephalExt::AAXPlugin {

class CAAXPluginParameter;

using ParamInfos = Zephal::Containers::IVector<Zephal::DataModel::Objects::IConstParamInfo>;

// One host parameter seen by the framework as a captured float. The value is cached: the render
// callback reads it without a lock on the audio thread. Set runs on the main thread (window) and on
// the audio thread (MIDI input), PublishValue on the audio thread, OnHostValue wherever the host
// applies values; notifications lock their providers; nothing allocates.
class CAAXPluginParamAdapter final : public virtual Zephal::DataModel::Objects::ICaptureParam
{
public:
    CAAXPluginParamAdapter() = default;
    CAAXPluginParamAdapter(const CAAXPluginParamAdapter&) = delete;
    CAAXPluginParamAdapter& operator=(const CAAXPluginParamAdapter&) = delete;
    ~CAAXPluginParamAdapter() override = default;

    Zephal::Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChanged; }
    float Get() const override { return m_CachedValue.load(std::memory_order_relaxed); }
    const Zephal::DataModel::Objects::IConstParamInfo& GetInfo() override;
    const Zephal::DataModel::Objects::IConstParamInfo& GetInfo() const override;
    void Set(float value) override;
    void BeginCapture() override;
    void EndCapture() override;
    bool IsCaptured() const override { return m_IsCaptured; }
    Zephal::Core::IEventProvider& GetBeginCaptureEvent() override { return m_Captured; }
    Zephal::Core::IEventProvider& GetEndCaptureEvent() override { return m_Released; }

    void SetUp(const ParamInfos* descriptions, int index, int number);
    void SetHostParameter(CAAXPluginParameter* parameter) { m_HostParameter = parameter; }
    CAAXPluginParameter* GetHostParameter() const { return m_HostParameter; }
    const char* GetIdentifier() const { return m_Identifier; }
    void SetIdentifier(const char* identifier) { m_Identifier = identifier; }
    // The host parameter reports an update (normalized).
    void OnHostValue(double normalized);
    // The render callback publishes an output parameter's value.
    void PublishValue(float value);

private:
    bool Differs(float value) const;

    int m_Index = 0;
    CAAXPluginParameter* m_HostParameter = nullptr;
    const ParamInfos* m_Descriptions = nullptr;
    Zephal::System::CMTEventProvider m_ValueChanged;
    Zephal::System::CMTEventProvider m_Captured;
    Zephal::System::CMTEventProvider m_Released;
    bool m_IsCaptured = false;
    std::atomic<float> m_CachedValue{0.0f};
    Zephal::Core::CCharString m_Identifier;
};

// The adapters of an instance's input parameters (writable) or output parameters (read-only),
// numbered "P%d" from a first number. Sized once at construction of the instance.
template <class Element>
class TAAXPluginParamsAdapter : public Zephal::Containers::IVector<Element>
{
public:
    void SetUp(const ParamInfos* descriptions, int firstNumber);
    int GetCount() const override { return m_Count; }
    const Element& GetAt(int index) const override { return m_Adapters[index]; }
    Element& GetAt(int index) override { return m_Adapters[index]; }
    CAAXPluginParamAdapter& GetAdapter(int index) { return m_Adapters[index]; }

private:
    std::unique_ptr<CAAXPluginParamAdapter[]> m_Adapters;
    int m_Count = 0;
};

using CAAXPluginParamsAdapter = TAAXPluginParamsAdapter<Zephal::DataModel::Objects::ICaptureParam>;
using CAAXPluginConstParamsAdapter = TAAXPluginParamsAdapter<Zephal::DataModel::Objects::IConstCaptureParam>;

extern template class TAAXPluginParamsAdapter<Zephal::DataModel::Objects::ICaptureParam>;
extern template class TAAXPluginParamsAdapter<Zephal::DataModel::Objects::IConstCaptureParam>;

}  // namespace ZephalExt::AAXPlugin
