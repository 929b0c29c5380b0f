/*
 * Makes the wrappers that publish the dialog's plain setting values as captured parameters. Each
 * maker passes the target object with its getter and setter, plus capture hooks and events where
 * the target has them, then writes a description into the wrapper through Described. Descriptions
 * come from MakeSettingInfo, MakeChannelInfo or the described parameter's own info. Every wrapper
 * is returned with unique ownership to the pane that shows it.
 */
#include "Settings/SettingsValueWrappers.h"

#include <string>

namespace Zephal::Audio::Plugin {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;
using DataModel::Objects::kParamReal;

namespace {

// Writes the description into the wrapper's own info and hands the same wrapper back, so each
// maker stays one expression.
template <class Wrapper>
std::unique_ptr<Wrapper> Described(std::unique_ptr<Wrapper> wrapper, const ISettingInfo& info)
{
    wrapper->GetParamInfo().CopyFrom(info);
    return wrapper;
}

// Chooses the setting's maximum or minimum accessors by max, then builds the description from the
// controlled parameter's.
std::unique_ptr<CMIDICCFloatWrapper> MakeEndWrapper(IMIDICCSetting& setting, const ISettingInfo& paramInfo, bool max)
{
    // Null capture hooks and events: only the getter and setter link this wrapper to the setting.
    auto wrapper =
        max ? std::make_unique<CMIDICCFloatWrapper>(&setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr)
            : std::make_unique<CMIDICCFloatWrapper>(&setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr);
    // Starts as a copy of the parameter's description, so its range, type and texts carry over.
    CSettingInfo info(paramInfo);
    // For a parameter named "Cutoff" with range 20 to 20000, the Max wrapper gets default 20000
    // and the name "Max Cutoff".
    info.SetDefault(max ? paramInfo.GetMax() : paramInfo.GetMin());
    const char* name = paramInfo.GetName();
    // A null name leaves just "Max " or "Min ". The temporary string lives only until the end of
    // this statement.
    info.SetName((std::string(max ? "Max " : "Min ") + (name != nullptr ? name : "")).c_str());
    return Described(std::move(wrapper), info);
}

}  // namespace

CSettingInfo MakeSettingInfo(int type, float min, float max, float defaultValue)
{
    return CSettingInfo(type, min, max, defaultValue, "", "", "", nullptr, 1);
}

CSettingInfo MakeChannelInfo(bool output)
{
    // Inputs start at 0 and outputs at 1, so only an input can keep the value 0.
    return output ? MakeSettingInfo(kParamInteger, 1.0f, 16.0f, 1.0f)
                  : MakeSettingInfo(kParamInteger, 0.0f, 16.0f, 0.0f);
}

std::unique_ptr<CBoolValueWrapper> MakeFlagWrapper(Core::TValue<bool>& flag)
{
    return Described(std::make_unique<CBoolValueWrapper>(&flag, &Core::TValue<bool>::Get, &Core::TValue<bool>::Set,
                                                         nullptr, nullptr, nullptr, nullptr, nullptr),
                     MakeSettingInfo(kParamBoolean, 0.0f, 1.0f, 0.0f));
}

std::unique_ptr<CDoubleValueWrapper> MakeRefreshRateWrapper(Core::TValue<double>& rate)
{
    return Described(std::make_unique<CDoubleValueWrapper>(&rate, &Core::TValue<double>::Get,
                                                           &Core::TValue<double>::Set, nullptr, nullptr, nullptr,
                                                           nullptr, nullptr),
                     MakeSettingInfo(kParamReal, 1.0f, 500.0f, 20.0f));
}

std::unique_ptr<CCaptureParamWrapper> MakeCaptureParamWrapper(CCaptureParam& param)
{
    // The only wrapper here given capture hooks and all three events. Its description is the
    // parameter's info as read at this moment.
    return Described(std::make_unique<CCaptureParamWrapper>(&param, &CCaptureParam::Get, &CCaptureParam::Set,
                                                            &CCaptureParam::BeginCapture, &CCaptureParam::EndCapture,
                                                            &param.GetValueSetEvent(), &param.GetBeginCaptureEvent(),
                                                            &param.GetEndCaptureEvent()),
                     param.GetInfo());
}

std::unique_ptr<CMIDICCIntWrapper> MakeChannelWrapper(IMIDICCSetting& setting, bool output)
{
    // The channel range depends on output, as in MakeChannelInfo.
    return Described(std::make_unique<CMIDICCIntWrapper>(&setting, &IMIDICCSetting::GetChannel,
                                                         &IMIDICCSetting::SetChannel, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr),
                     MakeChannelInfo(output));
}

std::unique_ptr<CMIDICCIntWrapper> MakeNumberWrapper(IMIDICCSetting& setting)
{
    // Controller numbers are described as the range 0 to 127, default 65.
    return Described(std::make_unique<CMIDICCIntWrapper>(&setting, &IMIDICCSetting::GetNumber,
                                                         &IMIDICCSetting::SetNumber, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr),
                     MakeSettingInfo(kParamInteger, 0.0f, 127.0f, 65.0f));
}

std::unique_ptr<CMIDICCIntWrapper> MakeCurveWrapper(IMIDICCSetting& setting)
{
    return Described(std::make_unique<CMIDICCIntWrapper>(&setting, &IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve,
                                                         nullptr, nullptr, nullptr, nullptr, nullptr),
                     MakeSettingInfo(kParamInteger, 0.0f, 12.0f, 6.0f));
}

std::unique_ptr<CMIDICCFloatWrapper> MakeMinWrapper(IMIDICCSetting& setting, const ISettingInfo& paramInfo)
{
    // Both ends share MakeEndWrapper; max false selects the minimum's accessors and default.
    return MakeEndWrapper(setting, paramInfo, false);
}

std::unique_ptr<CMIDICCFloatWrapper> MakeMaxWrapper(IMIDICCSetting& setting, const ISettingInfo& paramInfo)
{
    return MakeEndWrapper(setting, paramInfo, true);
}

std::unique_ptr<CEnableWrapper> MakeEnableWrapper(Core::IEnable& enable)
{
    // The getter is IConstEnable's IsEnabled and the setter IEnable's SetEnabled, both called on
    // the same object.
    return Described(std::make_unique<CEnableWrapper>(&enable, &Core::IConstEnable::IsEnabled,
                                                      &Core::IEnable::SetEnabled, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr),
                     MakeSettingInfo(kParamBoolean, 0.0f, 1.0f, 0.0f));
}

std::unique_ptr<CLearnMessageWrapper> MakeLearnChannelWrapper(IConstMIDICCMessage& message, bool output)
{
    // Read-only: there is no setter, and the message's changed event is the one event relayed.
    return Described(std::make_unique<CLearnMessageWrapper>(&message, &IConstMIDICCMessage::GetChannel,
                                                            &message.GetChangedEvent(), nullptr, nullptr),
                     MakeChannelInfo(output));
}

std::unique_ptr<CLearnMessageWrapper> MakeLearnNumberWrapper(IConstMIDICCMessage& message)
{
    // Unlike a setting's number wrapper, the learn number's default is 0.
    return Described(std::make_unique<CLearnMessageWrapper>(&message, &IConstMIDICCMessage::GetNumber,
                                                            &message.GetChangedEvent(), nullptr, nullptr),
                     MakeSettingInfo(kParamInteger, 0.0f, 127.0f, 0.0f));
}

}  // namespace Zephal::Audio::Plugin
