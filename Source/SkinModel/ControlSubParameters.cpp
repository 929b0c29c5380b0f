/*
 * Publishes the properties of skin controls and collections as named sub-parameters of a skin
 * model. Each publisher first asks the model's exposure requests which parts of the name are
 * wanted, and publishes nothing when none are. Otherwise it builds the name from id, optional
 * prefix and property, describes the range in a CSubParameterInfo and registers a wrapper that
 * relays the object's getter, setter and change event. A settable count goes through a
 * CBoundedCount that the model adopts, so the count's bounds are enforced on every write.
 */
#include "SkinModel/ControlSubParameters.h"

#include "DataModel/EnumToText.h"

#include <algorithm>
#include <cmath>

namespace Zephal::SkinEngine {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;
using DataModel::Objects::kParamReal;

namespace {

// The upper limit published for counts that have no bound of their own.
constexpr float kLargestCount = 2147483648.0f;  // INT_MAX as the nearest float
// The parts "alive" is registered with, whichever nonzero parts were requested.
constexpr int kAlwaysPublishedAliveParts = kPartObject | kPartInfo | kPartDefault;

}  // namespace

// For id "knob1", prefix "x_" and property "zoom", the result is "knob1.x_zoom". A null id gives
// ".zoom", and a null prefix leaves it out.
Core::CCharString MakeSubParameterName(const CSubParameterName& name)
{
    Core::CCharString text(name.id != nullptr ? name.id : "");
    text.Append(".");
    if (name.prefix != nullptr)
        text.Append(name.prefix);
    text.Append(name.property);
    return text;
}

// Looks up a full name; the overload below passes the pieces separately.
int GetSubParameterParts(ISkinModel& model, const char* name)
{
    return model.GetExposureRequests().GetRequestedParts(name);
}

int GetSubParameterParts(ISkinModel& model, const CSubParameterName& name)
{
    return model.GetExposureRequests().GetRequestedSubParts(name.id, name.prefix, name.property);
}

void DescribeSubParameter(CParamInfo& target, const char* name, const CSubParameterInfo& info)
{
    // Built in a local description first, then copied into target in one step.
    CParamInfo prepared(kParamReal, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
    prepared.SetName(name);
    prepared.SetMin(info.min);
    prepared.SetMax(info.max);
    if (info.valueTexts != nullptr)
        prepared.SetValueToText(new DataModel::Objects::CEnumToText(info.valueTexts, 0), 1);
    if (info.unit != nullptr)
        prepared.SetUnit(info.unit);
    prepared.SetDefault(info.defaultValue);
    // The type is set last, after range, texts, unit and default.
    prepared.SetType(info.type);
    target.CopyFrom(prepared);
}

bool PublishEnabled(ISkinModel& model, const char* id, const char* prefix, Core::IEnable& object)
{
    // The default is the object's state at publishing time. The texts name the values 0 and 1.
    const CSubParameterInfo info{kParamBoolean,      0.0f,   1.0f, object.IsEnabled() ? 1.0f : 0.0f,
                                 "disabled;enabled", nullptr};
    return PublishProperty(model, CSubParameterName{id, prefix, "enabled"}, info, &object,
                           &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled,
                           &object.GetEnableChangedEventProvider());
}

bool PublishReverse(ISkinModel& model, const char* id, const char* prefix, DataModel::IReverse& object)
{
    const CSubParameterInfo info{kParamBoolean,    0.0f,   1.0f, object.IsReverse() ? 1.0f : 0.0f,
                                 "normal;reverse", nullptr};
    return PublishProperty(model, CSubParameterName{id, prefix, "reverse"}, info, &object,
                           &DataModel::IReverse::IsReverse, &DataModel::IReverse::SetReverse,
                           &object.GetReverseChangedEvent());
}

bool PublishRefreshTime(ISkinModel& model, const char* id, const char* property, Core::IRefreshTime& object,
                        int defaultPeriod)
{
    // Range 0 to 1000000 ms. A null property gives "refresh_time_ms". No change event is passed.
    const CSubParameterInfo info{kParamInteger, 0.0f, 1000000.0f, static_cast<float>(defaultPeriod), nullptr, "ms"};
    return PublishProperty(model, CSubParameterName{id, nullptr, property != nullptr ? property : "refresh_time_ms"},
                           info, &object, &Core::IRefreshTime::GetRefreshTime, &Core::IRefreshTime::SetRefreshTime,
                           nullptr);
}

// The maximum wins over a larger minimum, as for the collection's first count.
CBoundedCount::CBoundedCount(Containers::ICount& count, int minCount, int maxCount)
    : m_Count(count), m_Max(maxCount > 0 ? maxCount : 0)
{
    // Both bounds end up between 0 and m_Max. For example, min 5 and max 3 give 3 and 3, and max
    // -1 gives 0 and 0.
    m_Min = std::min(std::max(minCount, 0), m_Max);
}

int CBoundedCount::Clamp(int count) const
{
    // Returns the count held within m_Min and m_Max.
    return count < m_Min ? m_Min : (count > m_Max ? m_Max : count);
}

void CBoundedCount::SetCount(float value)
{
    // NaN leaves the count untouched.
    if (std::isnan(value))
        return;
    // Truncating and comparing in double keeps a huge float from overflowing the int cast. For
    // example, 7.9 sets 7, -2.5 truncates to -2 and sets m_Min, and 3e9 sets m_Max.
    const double truncated = std::trunc(static_cast<double>(value));
    const int count = truncated <= m_Min ? m_Min : (truncated >= m_Max ? m_Max : static_cast<int>(truncated));
    m_Count.SetCount(count);
}

bool PublishCollectionCount(ISkinModel& model, const char* id, Containers::ICount& collection,
                            Core::IEventProvider& countChanged, int minCount, int maxCount, int defaultCount)
{
    const CSubParameterName pieces{id, nullptr, "count"};
    const int parts = GetSubParameterParts(model, pieces);
    // Nothing is requested: this counts as success without publishing.
    if (parts == 0)
        return true;
    const Core::CCharString name = MakeSubParameterName(pieces);
    auto* bound = new CBoundedCount(collection, minCount, maxCount);
    // The model takes the bounded count over, so it lives as long as the model and outlives the
    // wrapper that uses it.
    model.Adopt(new CoreUtilities::TDestroyAdapter<CBoundedCount>(bound));
    // The published range uses the given minCount and maxCount, not the bounds after adjustment.
    // INT_MAX maps to kLargestCount.
    const float max = maxCount == 2147483647 ? kLargestCount : static_cast<float>(maxCount);
    const CSubParameterInfo info{
        kParamInteger, static_cast<float>(minCount), max, static_cast<float>(defaultCount), nullptr, nullptr};
    using CWrapper =
        DataModel::TCaptureValueWrapper<CBoundedCount, IConstParamInfo, CParamInfo, int, float, Core::CEventProvider>;
    // The setter takes a float, so CBoundedCount::SetCount does its own conversion. Writes from
    // the wrapper pass through the bounds, and countChanged is relayed.
    auto* wrapper = new CWrapper(bound, &CBoundedCount::GetCount, &CBoundedCount::SetCount, nullptr, nullptr,
                                 &countChanged, nullptr, nullptr);
    return RegisterSubParameter(model, name.GetString(), parts, info, wrapper);
}

bool PublishForEachCount(ISkinModel& model, const char* id, Containers::IConstCount& collection,
                         Core::IEventProvider& countChanged)
{
    const CSubParameterName pieces{id, nullptr, "count"};
    const int parts = GetSubParameterParts(model, pieces);
    if (parts == 0)
        return true;
    const Core::CCharString name = MakeSubParameterName(pieces);
    // Read-only. The range runs from 0 to kLargestCount, and the default is the count at
    // publishing time.
    const CSubParameterInfo info{kParamInteger, 0.0f,   kLargestCount, static_cast<float>(collection.GetCount()),
                                 nullptr,       nullptr};
    using CWrapper = DataModel::TConstCaptureValueWrapper<Containers::IConstCount, IConstParamInfo, CParamInfo, int,
                                                          Core::CEventProvider>;
    auto* wrapper = new CWrapper(&collection, &Containers::IConstCount::GetCount, &countChanged, nullptr, nullptr);
    return RegisterSubParameter(model, name.GetString(), parts, info, wrapper);
}

bool PublishAlive(ISkinModel& model)
{
    if (GetSubParameterParts(model, "alive") == 0)
        return true;
    const CSubParameterInfo info{kParamBoolean, 0.0f, 1.0f, 0.0f, "asleep;alive", nullptr};
    using CWrapper = DataModel::TConstCaptureValueWrapper<Core::IConstEnable, IConstParamInfo, CParamInfo, bool,
                                                          Core::CEventProvider>;
    auto* wrapper =
        new CWrapper(&model, &Core::IConstEnable::IsEnabled, &model.GetEnableChangedEventProvider(), nullptr, nullptr);
    // The model's enabled state is published as "alive". The requested parts only decide whether
    // to publish; registration always uses the fixed parts.
    return RegisterSubParameter(model, "alive", kAlwaysPublishedAliveParts, info, wrapper);
}

}  // namespace Zephal::SkinEngine
