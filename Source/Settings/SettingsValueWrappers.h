#pragma once

#include "Core/Enable.h"
#include "Core/Value.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureValueWrapper.h"
#include "Plugin/MIDICCMessage.h"
#include "Plugin/MIDICCSetting.h"

#include <memory>

namespace Zephal::Audio::Plugin {

// The plain setting values of the settings dialog published as captured float parameters, so that
// the native parameter widgets and the parameter links can show and edit them. Writes convert the
// float (bools: true for any value above or below 0, so NaN is false; ints: truncated toward zero,
// NaN 0, saturated at the int range) and never clamp: range checks are the widgets' business.
using CSettingInfo = DataModel::Objects::CParamInfo;
using ISettingInfo = DataModel::Objects::IConstParamInfo;

using CBoolValueWrapper = DataModel::TCaptureValueWrapper<Core::TValue<bool>, ISettingInfo, CSettingInfo, bool, bool>;
using CDoubleValueWrapper =
    DataModel::TCaptureValueWrapper<Core::TValue<double>, ISettingInfo, CSettingInfo, double, double>;
using CCaptureParamWrapper =
    DataModel::TCaptureValueWrapper<DataModel::Objects::CCaptureParam, ISettingInfo, CSettingInfo, float, float>;
using CMIDICCIntWrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, ISettingInfo, CSettingInfo, int, int>;
using CMIDICCFloatWrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, ISettingInfo, CSettingInfo, float, float>;
using CEnableWrapper = DataModel::TCaptureValueWrapper<Core::IEnable, ISettingInfo, CSettingInfo, bool, bool>;
using CLearnMessageWrapper = DataModel::TConstCaptureValueWrapper<IConstMIDICCMessage, ISettingInfo, CSettingInfo, int>;

// A description of a plain setting: empty name, unit and comment, the kind's default formatter.
CSettingInfo MakeSettingInfo(int type, float min, float max, float defaultValue);

// The MIDI channel's range: 1 to 16 (default 1) for outputs, 0 ("any") to 16 (default 0) for inputs.
CSettingInfo MakeChannelInfo(bool output);

// A use-global flag or any switch: boolean, 0 to 1, default 0.
std::unique_ptr<CBoolValueWrapper> MakeFlagWrapper(Core::TValue<bool>& flag);
// The output data refresh rate in Hz: real, 1 to 500, default 20.
std::unique_ptr<CDoubleValueWrapper> MakeRefreshRateWrapper(Core::TValue<double>& rate);
// A parameter the pane owns, relayed through its value-set event (every assignment, also of the
// held value) and its own capture; the description is a copy of the parameter's.
std::unique_ptr<CCaptureParamWrapper> MakeCaptureParamWrapper(DataModel::Objects::CCaptureParam& param);
// The row values of a MIDI CC setting.
std::unique_ptr<CMIDICCIntWrapper> MakeChannelWrapper(IMIDICCSetting& setting, bool output);
std::unique_ptr<CMIDICCIntWrapper> MakeNumberWrapper(IMIDICCSetting& setting);
// The response curve: integer 0 to 12, default 6 (linear).
std::unique_ptr<CMIDICCIntWrapper> MakeCurveWrapper(IMIDICCSetting& setting);
// The parameter values at the controller's ends: the parameter's own description with its minimum
// (maximum) as default and "Min " ("Max ") before its name.
std::unique_ptr<CMIDICCFloatWrapper> MakeMinWrapper(IMIDICCSetting& setting, const ISettingInfo& paramInfo);
std::unique_ptr<CMIDICCFloatWrapper> MakeMaxWrapper(IMIDICCSetting& setting, const ISettingInfo& paramInfo);
// Anything switched on and off (a control's enabled state, a mapping's or a link's switch).
std::unique_ptr<CEnableWrapper> MakeEnableWrapper(Core::IEnable& enable);
// The last control change's channel (the channel range of the pane's flavour) and controller
// number (0 to 127, default 0), relayed through the message's change event.
std::unique_ptr<CLearnMessageWrapper> MakeLearnChannelWrapper(IConstMIDICCMessage& message, bool output);
std::unique_ptr<CLearnMessageWrapper> MakeLearnNumberWrapper(IConstMIDICCMessage& message);

}  // namespace Zephal::Audio::Plugin
