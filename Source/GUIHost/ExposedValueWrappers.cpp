/*
 * Builds the descriptions and wrappers for the companion parameters published beside the plug-in's
 * objects. MakeInfo starts from a default CParamInfo and sets the name, type, range and default;
 * the mapping makers add a suffix to the mapped parameter's name, and some also replace the value
 * text. Each Create function allocates a wrapper bound to a getter, an optional setter and the
 * object's change event, then copies a description into the wrapper's own info through Described.
 * The caller owns the returned wrapper.
 */
#include "GUIHost/ExposedValueWrappers.h"

#include "DataModel/EnumToText.h"
#include "DataModel/ParamValueToText.h"

#include <string>

namespace Zephal::Audio::Plugin {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

CParamInfo MakeInfo(const char* name, int type, float min, float max, float defaultValue)
{
    CParamInfo info;  // real, 0 to 0, empty texts, "{value}" with "%.2f"
    info.SetName(name);
    info.SetType(type);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    return info;
}

// A null paramName leaves only the suffix, so a null name with " CC" gives " CC".
std::string Suffixed(const char* paramName, const char* suffix)
{
    return std::string(paramName != nullptr ? paramName : "") + suffix;
}

void SetWholeNumberText(CParamInfo& info)
{
    // Replaces the default "%.2f" value text so that integer fields show whole numbers: 65 shows
    // as "65" rather than "65.00".
    info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 1);
}

// Copies the description into the wrapper's own info, so the temporary CParamInfo passed in may
// end with the calling statement.
template <class Wrapper>
Wrapper* Described(Wrapper* wrapper, const CParamInfo& info)
{
    wrapper->GetParamInfo().CopyFrom(info);
    return wrapper;
}

// Gives "" when there is no description or it has no name, so the mapping names become only their
// suffix, such as " Enabled".
const char* NameOf(const IConstParamInfo* paramInfo)
{
    return paramInfo != nullptr && paramInfo->GetName() != nullptr ? paramInfo->GetName() : "";
}

}  // namespace

CParamInfo MakePauseSwitchInfo(const char* name)
{
    return MakeInfo(name, DataModel::Objects::kParamBoolean, 0.0f, 1.0f, 0.0f);
}

CParamInfo MakeLastMessageChannelInfo()
{
    return MakeInfo("Channel", DataModel::Objects::kParamInteger, 1.0f, 16.0f, 1.0f);
}

CParamInfo MakeLastMessageNumberInfo()
{
    return MakeInfo("CC", DataModel::Objects::kParamInteger, 0.0f, 127.0f, 0.0f);
}

CParamInfo MakeMappingChannelInfo(const char* paramName)
{
    CParamInfo info =
        MakeInfo(Suffixed(paramName, " Channel").c_str(), DataModel::Objects::kParamInteger, 0.0f, 16.0f, 0.0f);
    SetWholeNumberText(info);
    return info;
}

CParamInfo MakeMappingNumberInfo(const char* paramName)
{
    CParamInfo info =
        MakeInfo(Suffixed(paramName, " CC").c_str(), DataModel::Objects::kParamInteger, 0.0f, 127.0f, 65.0f);
    SetWholeNumberText(info);
    return info;
}

CParamInfo MakeMappingRangeInfo(const IConstParamInfo* paramInfo, const char* paramName, const char* suffix)
{
    CParamInfo info;
    // With no mapped parameter, the description stays the default one (real, 0 to 0), and only its
    // name is set.
    if (paramInfo != nullptr)
        info.CopyFrom(*paramInfo);
    info.SetName(Suffixed(paramName, suffix).c_str());
    return info;
}

CParamInfo MakeMappingEnabledInfo(const char* paramName)
{
    CParamInfo info =
        MakeInfo(Suffixed(paramName, " Enabled").c_str(), DataModel::Objects::kParamBoolean, 0.0f, 1.0f, 0.0f);
    info.SetValueToText(new DataModel::Objects::CEnumToText("Off;On", 0), 1);
    return info;
}

CMIDICCMessageValueWrapper* CreateLastMessageChannelWrapper(IConstMIDICCMessage& message)
{
    // Read-only: the wrapper gets only the message's getter and its change event, with no setter.
    return Described(new CMIDICCMessageValueWrapper(&message, &IConstMIDICCMessage::GetChannel,
                                                    &message.GetChangedEvent(), nullptr, nullptr),
                     MakeLastMessageChannelInfo());
}

CMIDICCMessageValueWrapper* CreateLastMessageNumberWrapper(IConstMIDICCMessage& message)
{
    return Described(new CMIDICCMessageValueWrapper(&message, &IConstMIDICCMessage::GetNumber,
                                                    &message.GetChangedEvent(), nullptr, nullptr),
                     MakeLastMessageNumberInfo());
}

DataModel::TICaptureObjectWrapper<float, IConstParamInfo>*
CreateMappingWrapper(IMIDICCSetting& setting, EMappingField field, const IConstParamInfo* paramInfo)
{
    const char* name = NameOf(paramInfo);
    // The channel, number, min and max wrappers all listen to the setting's one change event; the
    // enabled wrapper below listens to the enable-changed event instead.
    Core::IEventProvider* changed = &setting.GetSettingChangedEvent();
    switch (field) {
    case EMappingField::kChannel:
        return Described(new CMIDICCSettingIntWrapper(&setting, &IMIDICCSetting::GetChannel,
                                                      &IMIDICCSetting::SetChannel, nullptr, nullptr, changed, nullptr,
                                                      nullptr),
                         MakeMappingChannelInfo(name));
    case EMappingField::kNumber:
        return Described(new CMIDICCSettingIntWrapper(&setting, &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber,
                                                      nullptr, nullptr, changed, nullptr, nullptr),
                         MakeMappingNumberInfo(name));
    case EMappingField::kMin:
        return Described(new CMIDICCSettingRealWrapper(&setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin,
                                                       nullptr, nullptr, changed, nullptr, nullptr),
                         MakeMappingRangeInfo(paramInfo, name, " min"));
    case EMappingField::kMax:
        return Described(new CMIDICCSettingRealWrapper(&setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax,
                                                       nullptr, nullptr, changed, nullptr, nullptr),
                         MakeMappingRangeInfo(paramInfo, name, " max"));
    // kEnabled leaves the switch for the code below, and so does any value outside the listed
    // enumerators, which therefore also gets the enabled wrapper.
    case EMappingField::kEnabled:
        break;
    }
    // Viewing the setting through its IEnable base lets the wrapper bind IEnable's IsEnabled and
    // SetEnabled members.
    Core::IEnable& enable = setting;
    return Described(new CEnableValueWrapper(&enable, &Core::IEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                                             nullptr, &enable.GetEnableChangedEventProvider(), nullptr, nullptr),
                     MakeMappingEnabledInfo(name));
}

}  // namespace Zephal::Audio::Plugin
