#pragma once
// Control properties of model objects (a link's enabled, reverse and mode switches, a history's
// paused switch, refresh periods, collection counts, the model's own enabled state) published as
// parameters named "<id>.<property>", only when the skin asked for them. The model owns every
// wrapper it is given, also when the name is refused. Used on the thread that builds the model.

#include "Core/ContainerInterfaces.h"
#include "Core/Enable.h"
#include "Core/RefreshTime.h"
#include "DataModel/CaptureValueWrapper.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/Reverse.h"
#include "SkinModel/SkinModel.h"

#include <type_traits>

namespace Zephal::SkinEngine {

// The description of one published property; texts are ';'-separated value texts or null.
struct CSubParameterInfo
{
    int type;
    float min;
    float max;
    float defaultValue;
    const char* valueTexts;
    const char* unit;
};

// "<id>.<prefix><property>"; the prefix may be null.
struct CSubParameterName
{
    const char* id;
    const char* prefix;
    const char* property;
};
Core::CCharString MakeSubParameterName(const CSubParameterName& name);

// The mask the skin requested for the name; 0 means the property is not published. The name in
// pieces is asked for without being built.
int GetSubParameterParts(ISkinModel& model, const char* name);
int GetSubParameterParts(ISkinModel& model, const CSubParameterName& name);

// Gives a prepared description the name and the property's kind, range, default, unit and value
// texts. It is built as a real parameter first, so it keeps the real kind's "%.2f" formatter.
void DescribeSubParameter(DataModel::Objects::CParamInfo& target, const char* name, const CSubParameterInfo& info);

// Gives the wrapper its description (named name) and registers it with the model, which owns it.
template <class Wrapper>
bool RegisterSubParameter(ISkinModel& model, const char* name, int parts, const CSubParameterInfo& info,
                          Wrapper* wrapper)
{
    DescribeSubParameter(wrapper->GetParamInfo(), name, info);
    if constexpr (std::is_convertible_v<Wrapper*, CParamKind::Wrapper*>)
        return model.RegisterParam(name, static_cast<CParamKind::Wrapper*>(wrapper), parts, 1);
    else
        return model.RegisterParam(name, static_cast<CParamKind::ConstWrapper*>(wrapper), parts, 1);
}

// A property of object read with getter (and written with setter), published when requested; the
// object's change event, when it has one, is relayed. Returns the registration's result, true when
// nothing was requested.
template <class Object, class T, class GetterOwner, class SetterOwner, class A>
bool PublishProperty(ISkinModel& model, const CSubParameterName& name, const CSubParameterInfo& info, Object* object,
                     T (GetterOwner::*getter)() const, void (SetterOwner::*setter)(A),
                     Core::IEventProvider* objectChanged)
{
    const int parts = GetSubParameterParts(model, name);
    if (parts == 0)
        return true;
    using CWrapper = DataModel::TCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                                     DataModel::Objects::CParamInfo, T, A, Core::CEventProvider>;
    auto* wrapper = new CWrapper(object, getter, setter, nullptr, nullptr, objectChanged, nullptr, nullptr);
    return RegisterSubParameter(model, MakeSubParameterName(name).GetString(), parts, info, wrapper);
}

// The common switches; defaults are the object's state as it is now.
bool PublishEnabled(ISkinModel& model, const char* id, const char* prefix, Core::IEnable& object);
bool PublishReverse(ISkinModel& model, const char* id, const char* prefix, DataModel::IReverse& object);
// defaultPeriod: the period the object had before the element changed it.
bool PublishRefreshTime(ISkinModel& model, const char* id, const char* property, Core::IRefreshTime& object,
                        int defaultPeriod);

// "mode" of a link or connection: normal or difference.
template <class Object>
bool PublishDiffMode(ISkinModel& model, const char* id, Object& object)
{
    const CSubParameterInfo info{DataModel::Objects::kParamBoolean, 0.0f,          1.0f,
                                 object.IsDiffMode() ? 1.0f : 0.0f, "normal;diff", nullptr};
    return PublishProperty(model, CSubParameterName{id, nullptr, "mode"}, info, &object, &Object::IsDiffMode,
                           &Object::SetDiffMode, nullptr);
}

// "paused" of a history curve or surface.
template <class Object>
bool PublishPaused(ISkinModel& model, const char* id, Object& object)
{
    const CSubParameterInfo info{
        DataModel::Objects::kParamBoolean, 0.0f, 1.0f, object.IsPaused() ? 1.0f : 0.0f, "running;paused", nullptr};
    return PublishProperty(model, CSubParameterName{id, nullptr, "paused"}, info, &object, &Object::IsPaused,
                           &Object::SetPaused, nullptr);
}

// The count of a COLLECTION as a writable parameter. Every count that reaches the collection through
// it lies in [max(0, minCount), maxCount]: written values are truncated, clamped into that range,
// and ignored when they are not numbers.
class CBoundedCount
{
public:
    CBoundedCount(Containers::ICount& count, int minCount, int maxCount);

    int GetCount() const { return m_Count.GetCount(); }
    void SetCount(float value);
    // The nearest allowed count.
    int Clamp(int count) const;

private:
    Containers::ICount& m_Count;
    int m_Min;
    int m_Max;
};

// Publishes "<id>.count" of a COLLECTION (writable, bounded as above; the model adopts the bound)
// and of a FOREACH (read-only). countChanged: the collection's count-changed event.
bool PublishCollectionCount(ISkinModel& model, const char* id, Containers::ICount& collection,
                            Core::IEventProvider& countChanged, int minCount, int maxCount, int defaultCount);
bool PublishForEachCount(ISkinModel& model, const char* id, Containers::IConstCount& collection,
                         Core::IEventProvider& countChanged);

// "alive": the model's own enabled state, read-only, published with its ".info" and ".default".
bool PublishAlive(ISkinModel& model);

}  // namespace Zephal::SkinEngine
