#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "DataModel/CaptureObjectWrapper.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/StringInfo.h"

#include <climits>
#include <cmath>
#include <functional>
#include <type_traits>

namespace Zephal::DataModel {

// The value type a description publishes: a float for parameters, a NUL-terminated text for strings.
template <class IInfo>
struct TPublishedValue
{
    using Type = float;
};
template <>
struct TPublishedValue<Objects::IConstStringInfo>
{
    using Type = const char*;
};

// The description a wrapper starts with: a real parameter from 0 to 0, or an empty string.
template <class CInfo>
CInfo MakeWrapperInfo()
{
    if constexpr (std::is_same_v<CInfo, Objects::CParamInfo>)
        return CInfo(2, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
    else
        return CInfo();
}

// Publishes one property of an object, read through a getter, as a read-only captured float
// parameter (or, over a string description, a read-only string) with a description of its own. The object's
// value-changed, capture-begin and capture-end events (each may be null) are relayed to the wrapper's own events. The
// object is not owned; Disconnect (or destruction) drops it and the relays, after which the value reads as the
// description's default.
template <class Object, class IInfo, class CInfo, class T, class EventProvider = Core::CEventProvider>
class TConstCaptureValueWrapper
    : public virtual TIConstCaptureObjectWrapper<typename TPublishedValue<IInfo>::Type, IInfo>
{
public:
    using Published = typename TPublishedValue<IInfo>::Type;

    // The getter may be a member of a base of Object, virtual bases included.
    template <class Owner>
    TConstCaptureValueWrapper(Object* object, T (Owner::*getter)() const, Core::IEventProvider* objectValueChanged,
                              Core::IEventProvider* objectCaptureBegin, Core::IEventProvider* objectCaptureEnd)
        : m_Info(MakeWrapperInfo<CInfo>()), m_Object(object),
          m_Getter([getter](const Object& owner) { return (owner.*getter)(); }),
          m_ObjectCaptureBegin(objectCaptureBegin), m_ObjectCaptureEnd(objectCaptureEnd),
          m_ObjectValueChanged(objectValueChanged)
    {
        if (m_ObjectCaptureBegin != nullptr)
            m_ObjectCaptureBegin->AddListener(&m_CaptureBeginRelay);
        if (m_ObjectCaptureEnd != nullptr)
            m_ObjectCaptureEnd->AddListener(&m_CaptureEndRelay);
        if (m_ObjectValueChanged != nullptr)
            m_ObjectValueChanged->AddListener(&m_ValueRelay);
    }
    TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
    TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;
    ~TConstCaptureValueWrapper() override { RemoveRelays(); }

    void Disconnect() override
    {
        RemoveRelays();
        m_Object = nullptr;
        m_ObjectCaptureBegin = nullptr;
        m_ObjectCaptureEnd = nullptr;
        m_ObjectValueChanged = nullptr;
        m_Captured = false;
    }

    // For the creator to give the published parameter its description.
    CInfo& GetParamInfo() { return m_Info; }
    const IInfo& GetInfo() override { return m_Info; }
    const IInfo& GetInfo() const override { return m_Info; }

    // Read through the getter at every call; the description's default while disconnected.
    Published Get() const override
    {
        if (m_Object == nullptr)
            return m_Info.GetDefault();
        return static_cast<Published>(m_Getter(*m_Object));
    }
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_CaptureBeginEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_CaptureEndEvent; }
    bool IsCaptured() const override { return m_Captured; }

    Object* GetObject() const { return m_Object; }

protected:
    bool HasObjectValueChangedEvent() const { return m_ObjectValueChanged != nullptr; }
    void NotifyValueChanged() { m_ValueChangedEvent.Notify(); }
    void OpenCapture()
    {
        if (m_Captured)
            return;
        m_Captured = true;
        m_CaptureBeginEvent.Notify();
    }
    void CloseCapture()
    {
        if (!m_Captured)
            return;
        m_Captured = false;
        m_CaptureEndEvent.Notify();
    }

private:
    void RemoveRelays()
    {
        if (m_ObjectCaptureBegin != nullptr)
            m_ObjectCaptureBegin->RemoveListener(&m_CaptureBeginRelay);
        if (m_ObjectCaptureEnd != nullptr)
            m_ObjectCaptureEnd->RemoveListener(&m_CaptureEndRelay);
        if (m_ObjectValueChanged != nullptr)
            m_ObjectValueChanged->RemoveListener(&m_ValueRelay);
    }
    void OnObjectCaptureBegin()
    {
        m_Captured = true;
        m_CaptureBeginEvent.Notify();
    }
    void OnObjectCaptureEnd()
    {
        m_Captured = false;
        m_CaptureEndEvent.Notify();
    }

    CInfo m_Info;
    Object* m_Object;
    std::function<T(const Object&)> m_Getter;
    Core::IEventProvider* m_ObjectCaptureBegin;
    Core::IEventProvider* m_ObjectCaptureEnd;
    Core::IEventProvider* m_ObjectValueChanged;
    EventProvider m_ValueChangedEvent;
    EventProvider m_CaptureBeginEvent;
    EventProvider m_CaptureEndEvent;
    Core::TCommand<TConstCaptureValueWrapper> m_ValueRelay{this, &TConstCaptureValueWrapper::NotifyValueChanged};
    Core::TCommand<TConstCaptureValueWrapper> m_CaptureBeginRelay{this,
                                                                  &TConstCaptureValueWrapper::OnObjectCaptureBegin};
    Core::TCommand<TConstCaptureValueWrapper> m_CaptureEndRelay{this, &TConstCaptureValueWrapper::OnObjectCaptureEnd};
    bool m_Captured = false;
};

// The float a published parameter receives, converted for a property setter: a bool is true exactly
// when the float is neither zero nor a NaN; an int is the float truncated toward zero (NaN gives 0,
// values beyond the int range the nearest end); an enumeration is converted like its underlying type.
template <class A>
A ConvertPublishedValue(float value)
{
    if constexpr (std::is_same_v<A, bool>) {
        return value != 0.0f && !std::isnan(value);
    } else if constexpr (std::is_enum_v<A>) {
        return static_cast<A>(ConvertPublishedValue<std::underlying_type_t<A>>(value));
    } else if constexpr (std::is_integral_v<A>) {
        if (std::isnan(value))
            return 0;
        if (value >= 2147483648.0f)
            return static_cast<A>(INT_MAX);
        if (value <= -2147483648.0f)
            return static_cast<A>(INT_MIN);
        return static_cast<A>(static_cast<int>(value));
    } else {
        return static_cast<A>(value);
    }
}

// The writable form: SetValue calls the object's setter (never clamped to the description's range);
// without a relayed value-changed event of the object the wrapper announces every SetValue itself.
// Begin and end of capture call the object's own members when given, else drive the wrapper's flag.
template <class Object, class IInfo, class CInfo, class T, class A, class EventProvider = Core::CEventProvider>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Object, IInfo, CInfo, T, EventProvider>,
                             public virtual TICaptureObjectWrapper<float, IInfo>
{
    using Base = TConstCaptureValueWrapper<Object, IInfo, CInfo, T, EventProvider>;

public:
    using CaptureMember = void (Object::*)();

    // The getter and setter may be members of bases of Object; the capture members may be null.
    template <class GetterOwner, class SetterOwner>
    TCaptureValueWrapper(Object* object, T (GetterOwner::*getter)() const, void (SetterOwner::*setter)(A),
                         CaptureMember beginCapture, CaptureMember endCapture, Core::IEventProvider* objectValueChanged,
                         Core::IEventProvider* objectCaptureBegin, Core::IEventProvider* objectCaptureEnd)
        : Base(object, getter, objectValueChanged, objectCaptureBegin, objectCaptureEnd),
          m_Setter([setter](Object& owner, A value) { (owner.*setter)(value); }), m_BeginCapture(beginCapture),
          m_EndCapture(endCapture)
    {
    }

    void Set(float value) override
    {
        if (Object* object = this->GetObject())
            m_Setter(*object, ConvertPublishedValue<std::decay_t<A>>(value));
        if (!this->HasObjectValueChangedEvent())
            this->NotifyValueChanged();
    }
    void BeginCapture() override
    {
        Object* object = this->GetObject();
        if (object != nullptr && m_BeginCapture != nullptr)
            (object->*m_BeginCapture)();
        else
            this->OpenCapture();
    }
    void EndCapture() override
    {
        Object* object = this->GetObject();
        if (object != nullptr && m_EndCapture != nullptr)
            (object->*m_EndCapture)();
        else
            this->CloseCapture();
    }

private:
    std::function<void(Object&, A)> m_Setter;
    CaptureMember m_BeginCapture;
    CaptureMember m_EndCapture;
};

}  // namespace Zephal::DataModel
