#pragma once
// The small companion parameters that the exposure publishes beside the plug-in's objects: a pause
// switch over every exposed proxy, the channel and controller number of the last MIDI control change,
// and the five fields of every MIDI mapping. Each reads and writes a getter and setter pair of a
// plug-in object and carries a description of its own.
//
// Threads: the skin model's thread only, except that a mapping wrapper's listener runs on the thread
// that changed the mapping (inside the mapping's event lock); it only notifies, and the timer proxy
// that the model holds over the wrapper carries the change to the model's thread.

#include "Core/Enable.h"
#include "DataModel/CaptureParamTimerProxy.h"
#include "DataModel/CaptureValueWrapper.h"
#include "DataModel/ConstCaptureObjectTimerProxy.h"
#include "DataModel/ParamInfo.h"
#include "Plugin/MIDICCMessage.h"
#include "Plugin/MIDICCSetting.h"

namespace Zephal::Audio::Plugin {

// A writable float parameter over a property of type T whose setter takes A.
template <class Object, class T, class A>
using TExposedValueWrapper =
    DataModel::TCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, T, A>;
// A read-only float parameter over a property of type T.
template <class Object, class T>
using TConstExposedValueWrapper = DataModel::TConstCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                                                       DataModel::Objects::CParamInfo, T>;

// A mapping's enabled flag (IEnable::IsEnabled / SetEnabled).
using CEnableValueWrapper = TExposedValueWrapper<Core::IEnable, bool, bool>;
// A mapping's minimum or maximum.
using CMIDICCSettingRealWrapper = TExposedValueWrapper<IMIDICCSetting, float, float>;
// A mapping's channel or controller number.
using CMIDICCSettingIntWrapper = TExposedValueWrapper<IMIDICCSetting, int, int>;
// The channel or controller number of the last control change received.
using CMIDICCMessageValueWrapper = TConstExposedValueWrapper<IConstMIDICCMessage, int>;

// The pause switch of a proxy: reads 1 while the proxy is paused; any write pauses (a value that is
// neither 0 nor a NaN) or resumes it, and is announced every time.
template <class Proxy>
using TPauseSwitch = TExposedValueWrapper<Proxy, bool, bool>;
using CSurfacePauseSwitch = TPauseSwitch<DataModel::Objects::CConstCaptureSurfaceTimerProxy>;
using CStringPauseSwitch = TPauseSwitch<DataModel::Objects::CConstCaptureStringTimerProxy>;
using CCurvePauseSwitch = TPauseSwitch<DataModel::Objects::CConstCaptureCurveTimerProxy>;
using COutputParamPauseSwitch = TPauseSwitch<DataModel::Objects::CConstCaptureParamTimerProxy>;
using CInputParamPauseSwitch = TPauseSwitch<DataModel::Objects::CCaptureParamTimerProxy>;

// The descriptions the wrappers start with. Each begins as a real parameter from 0 to 0 with empty
// texts, so a description whose value text is not replaced shows "{value}" with "%.2f".

// name, boolean, 0 to 1, default 0.
DataModel::Objects::CParamInfo MakePauseSwitchInfo(const char* name);
// "Channel", integer, 1 to 16, default 1 (the last message's channel).
DataModel::Objects::CParamInfo MakeLastMessageChannelInfo();
// "CC", integer, 0 to 127, default 0 (the last message's controller number).
DataModel::Objects::CParamInfo MakeLastMessageNumberInfo();
// paramName + " Channel", integer, 0 to 16, default 0, "{value}" with "%.0f".
DataModel::Objects::CParamInfo MakeMappingChannelInfo(const char* paramName);
// paramName + " CC", integer, 0 to 127, default 65, "{value}" with "%.0f".
DataModel::Objects::CParamInfo MakeMappingNumberInfo(const char* paramName);
// A copy of the mapped parameter's description named paramName + suffix (" min" or " max"); a
// neutral description when there is no parameter.
DataModel::Objects::CParamInfo MakeMappingRangeInfo(const DataModel::Objects::IConstParamInfo* paramInfo,
                                                    const char* paramName, const char* suffix);
// paramName + " Enabled", boolean, 0 to 1, default 0, value texts "Off;On".
DataModel::Objects::CParamInfo MakeMappingEnabledInfo(const char* paramName);

// The wrappers as the exposure builds them: bound object, getter and setter, the object's change
// event (or none) and the description; no capture members or events, so each keeps its own flag.
// The caller owns the result.
template <class Proxy>
TPauseSwitch<Proxy>* CreatePauseSwitch(Proxy& proxy, const char* name)
{
    auto* wrapper = new TPauseSwitch<Proxy>(&proxy, &Proxy::IsPaused, &Proxy::SetPaused, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
    wrapper->GetParamInfo().CopyFrom(MakePauseSwitchInfo(name));
    return wrapper;
}
CMIDICCMessageValueWrapper* CreateLastMessageChannelWrapper(IConstMIDICCMessage& message);
CMIDICCMessageValueWrapper* CreateLastMessageNumberWrapper(IConstMIDICCMessage& message);

// The five fields of a mapping, in the order they are published.
enum class EMappingField
{
    kChannel,
    kNumber,
    kMin,
    kMax,
    kEnabled,
};
// The wrapper of one field of setting, described after the mapped parameter (null: none).
DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>*
CreateMappingWrapper(IMIDICCSetting& setting, EMappingField field,
                     const DataModel::Objects::IConstParamInfo* paramInfo);

}  // namespace Zephal::Audio::Plugin
