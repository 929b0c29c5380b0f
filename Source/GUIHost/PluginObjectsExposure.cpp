/*
 * Publishes the plug-in's parameters, output objects and MIDI mapping settings into a skin model
 * as timer proxies registered under formatted names. ExposePluginObjects builds one
 * CPluginObjectsExposure and runs its steps in turn. For each index, a step formats a name and its
 * ".paused" companion, looks up both masks through MaskOf, and creates nothing when both are zero.
 * Every registration result is folded into one flag that AllRegistered answers.
 */
#include "GUIHost/PluginObjectsExposure.h"

#include "Core/CallbackHelper.h"
#include "Core/DynamicObject.h"
#include "Core/Ownership.h"
#include "GUIHost/ExposedValueWrappers.h"
#include "Plugin/MIDIController.h"

#include <cstdio>

namespace Zephal::Audio::Plugin {

namespace {

using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureCurveTimerProxy;
using DataModel::Objects::CConstCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureStringTimerProxy;
using DataModel::Objects::CConstCaptureSurfaceTimerProxy;
using DataModel::Objects::IConstParamInfo;
using SkinEngine::CCurveKind;
using SkinEngine::CParamKind;
using SkinEngine::CStringKind;
using SkinEngine::CSurfaceKind;

// Without requests a name is asked for with its object, its description and its default.
constexpr int kUnrequestedMask = 7;

// A name made from one of our own patterns and an index; every pattern fits with room to spare.
class CName
{
public:
    // Formats pattern with index, e.g. "dsp.input%d" and 3 give "dsp.input3"; snprintf truncates
    // past 49 characters and always terminates the text.
    CName(const char* pattern, int index) { std::snprintf(m_Text, sizeof m_Text, pattern, index); }
    // Appends suffix to an earlier name, e.g. "dsp.input3" and ".paused" give "dsp.input3.paused".
    CName(const CName& name, const char* suffix) { std::snprintf(m_Text, sizeof m_Text, "%s%s", name.m_Text, suffix); }
    const char* Get() const { return m_Text; }

private:
    // Fixed storage, so building a name never allocates.
    char m_Text[50];
};

// The pause companion of an object, and the ways a skin may ask for the object itself.
enum class EMaskKind
{
    // Also the kind of every ".paused" lookup, since each pause switch is registered as a
    // parameter.
    kParam,
    kCurve,
    // Asked only whether the name is requested, not for its parts.
    kPlain,
};

// State shared by one ExposePluginObjects call: the model that registers and adopts everything,
// the optional requests, the model's timer provider handed to each proxy, and the state and value
// listeners.
class CPluginObjectsExposure
{
public:
    // The timer provider is read once; when it is null, ExposeMIDI publishes nothing.
    CPluginObjectsExposure(SkinEngine::ISkinModel& model, SkinEngine::ISkinModelExposure* requests,
                           Core::ICommand* stateChanged, Core::ICommand* valueChanged)
        : m_Model(model), m_Requests(requests), m_Timers(model.GetTimerProvider()), m_StateChanged(stateChanged),
          m_ValueChanged(valueChanged)
    {
    }

    void ExposeInputs(IInputParams& params);
    void ExposeOutputs(IOutputParams& params);
    template <class Proxy, class Holders>
    void ExposeOutputObjects(Holders& holders, const char* pattern, EMaskKind kind);
    void ExposeMIDI(IMIDIController& controller, const IPluginGUIConnections& connections,
                    Core::ICommand* midiInputEdited, Core::ICommand* midiOutputEdited);
    bool AllRegistered() const { return m_AllRegistered; }

private:
    int MaskOf(const char* name, EMaskKind kind) const;
    void Listen(Core::IEventProvider& event, Core::ICommand* listener);
    template <class Kind, class Proxy>
    void Publish(const char* name, int mask, Proxy* proxy);
    template <class Proxy>
    void PublishPauseSwitch(Proxy& proxy, const CName& pausedName, int pausedMask);
    template <class Params>
    void ExposeMappings(IMIDIController::MIDICCSettings& settings, Params* params, const char* pattern,
                        Core::ICommand* edited);
    // Once a registration fails the flag stays false; later successes cannot restore it.
    void Note(bool registered) { m_AllRegistered = registered && m_AllRegistered; }

    SkinEngine::ISkinModel& m_Model;
    SkinEngine::ISkinModelExposure* m_Requests;
    System::ITimerProvider* m_Timers;
    Core::ICommand* m_StateChanged;
    Core::ICommand* m_ValueChanged;
    bool m_AllRegistered = true;
};

int CPluginObjectsExposure::MaskOf(const char* name, EMaskKind kind) const
{
    // Without requests every kind, plain ones included, answers 7.
    if (m_Requests == nullptr)
        return kUnrequestedMask;
    switch (kind) {
    case EMaskKind::kParam:
        return m_Requests->GetRequestedParts(name);
    case EMaskKind::kCurve:
        return m_Requests->GetRequestedCurveParts(name);
    case EMaskKind::kPlain:
        break;
    }
    // Plain kinds get either the object part alone or zero, while kParam and kCurve return the
    // model's part mask.
    return m_Requests->IsRequested(name) ? SkinEngine::kPartObject : 0;
}

// The connection is the model's, so clearing the model removes the listener before the proxy goes.
void CPluginObjectsExposure::Listen(Core::IEventProvider& event, Core::ICommand* listener)
{
    // A null listener is skipped, so optional listeners pass straight through; the helper is
    // wrapped in a destroy adapter so the model frees it with its other adoptions.
    if (listener != nullptr)
        m_Model.Adopt(new CoreUtilities::TDestroyAdapter<CoreUtilities::CCallbackHelper>(
            new CoreUtilities::CCallbackHelper(event, listener)));
}

// Registering with a zero mask would delete the proxy at once while its pause switch and listeners
// still point at it: such a proxy is only kept by the model, unpublished, adopted before them so
// that it goes after them.
template <class Kind, class Proxy>
void CPluginObjectsExposure::Publish(const char* name, int mask, Proxy* proxy)
{
    // Example: "dsp.input2" unrequested with "dsp.input2.paused" requested gives mask 0 here and a
    // nonzero paused mask, so the proxy is only adopted while its switch is still registered.
    if (mask == 0) {
        m_Model.Adopt(new CoreUtilities::TDestroyAdapter<Proxy>(proxy));
        return;
    }
    auto* face = static_cast<typename Kind::ConstTimerProxy*>(proxy);
    if constexpr (std::is_same_v<Kind, CParamKind>) {
        // A writable input proxy registers through its writable face so skins can edit it; a
        // read-only output proxy is not convertible and uses the const face.
        if constexpr (std::is_convertible_v<Proxy*, CParamKind::TimerProxy*>)
            Note(m_Model.RegisterParam(name, static_cast<CParamKind::TimerProxy*>(proxy), mask, 1));
        else
            Note(m_Model.RegisterParam(name, face, mask, 1));
    } else if constexpr (std::is_same_v<Kind, CCurveKind>) {
        Note(m_Model.RegisterCurve(name, face, mask, 1));
    } else if constexpr (std::is_same_v<Kind, CStringKind>) {
        Note(m_Model.RegisterString(name, face, mask, 1));
    } else {
        // Any other Kind is registered as a surface.
        Note(m_Model.RegisterSurface(name, face, mask, 1));
    }
}

template <class Proxy>
void CPluginObjectsExposure::PublishPauseSwitch(Proxy& proxy, const CName& pausedName, int pausedMask)
{
    // No switch for an unrequested paused name; the proxy was already published or adopted by
    // Publish.
    if (pausedMask == 0)
        return;
    TPauseSwitch<Proxy>* pauseSwitch = CreatePauseSwitch(proxy, pausedName.Get());
    Note(m_Model.RegisterParam(pausedName.Get(), static_cast<CParamKind::Wrapper*>(pauseSwitch), pausedMask, 1));
}

// Input parameters get writable proxies and the state listener; all but triggers also get the
// value listener.
void CPluginObjectsExposure::ExposeInputs(IInputParams& params)
{
    for (int index = 0; index < params.GetCount(); ++index) {
        const CName name("dsp.input%d", index);
        const CName paused(name, ".paused");
        const int mask = MaskOf(name.Get(), EMaskKind::kParam);
        const int pausedMask = MaskOf(paused.Get(), EMaskKind::kParam);
        if (mask == 0 && pausedMask == 0)
            continue;
        DataModel::Objects::ICaptureParam& param = params.GetAt(index);
        auto* proxy = new CCaptureParamTimerProxy(param, m_Timers);
        Publish<CParamKind>(name.Get(), mask, proxy);
        // Listeners are connected even when only the pause switch is requested, because the proxy
        // then still lives in the model.
        Listen(proxy->GetValueChangedEvent(), m_StateChanged);
        // A trigger's click is a command, not an edit: it does not mark the gesture as changed.
        if (param.GetInfo().GetType() != DataModel::Objects::kParamTrigger)
            Listen(proxy->GetValueChangedEvent(), m_ValueChanged);
        PublishPauseSwitch(*proxy, paused, pausedMask);
    }
}

// Output parameters get read-only proxies and no listeners.
void CPluginObjectsExposure::ExposeOutputs(IOutputParams& params)
{
    for (int index = 0; index < params.GetCount(); ++index) {
        const CName name("dsp.output%d", index);
        const CName paused(name, ".paused");
        const int mask = MaskOf(name.Get(), EMaskKind::kParam);
        const int pausedMask = MaskOf(paused.Get(), EMaskKind::kParam);
        if (mask == 0 && pausedMask == 0)
            continue;
        auto* proxy = new CConstCaptureParamTimerProxy(params.GetAt(index), m_Timers);
        Publish<CParamKind>(name.Get(), mask, proxy);
        PublishPauseSwitch(*proxy, paused, pausedMask);
    }
}

// Shared by curves, strings and surfaces. Kind follows the proxy type, e.g.
// CConstCaptureStringTimerProxy selects CStringKind, and any proxy that is neither a curve nor a
// string proxy selects CSurfaceKind.
template <class Proxy, class Holders>
void CPluginObjectsExposure::ExposeOutputObjects(Holders& holders, const char* pattern, EMaskKind kind)
{
    using Kind = std::conditional_t<
        std::is_same_v<Proxy, CConstCaptureCurveTimerProxy>, CCurveKind,
        std::conditional_t<std::is_same_v<Proxy, CConstCaptureStringTimerProxy>, CStringKind, CSurfaceKind>>;
    for (int index = 0; index < holders.GetCount(); ++index) {
        const CName name(pattern, index);
        const CName paused(name, ".paused");
        const int mask = MaskOf(name.Get(), kind);
        // The ".paused" name is always looked up as a parameter, whatever kind the object itself
        // uses.
        const int pausedMask = MaskOf(paused.Get(), EMaskKind::kParam);
        if (mask == 0 && pausedMask == 0)
            continue;
        auto* proxy = new Proxy(holders.GetAt(index), m_Timers);
        Publish<Kind>(name.Get(), mask, proxy);
        PublishPauseSwitch(*proxy, paused, pausedMask);
    }
}

// Creates one writable parameter per requested mapping field and setting index; params, when
// given, supplies the description of the parameter at the same index.
template <class Params>
void CPluginObjectsExposure::ExposeMappings(IMIDIController::MIDICCSettings& settings, Params* params,
                                            const char* pattern, Core::ICommand* edited)
{
    struct CField
    {
        const char* suffix;
        EMappingField field;
    };
    static constexpr CField kFields[] = {{"channel", EMappingField::kChannel},
                                         {"cc", EMappingField::kNumber},
                                         {"min", EMappingField::kMin},
                                         {"max", EMappingField::kMax},
                                         {"enabled", EMappingField::kEnabled}};
    for (int index = 0; index < settings.GetCount(); ++index) {
        const CName prefix(pattern, index);
        // Null without a collection or past its count, e.g. setting 5 with three parameters gets
        // no description.
        const IConstParamInfo* paramInfo =
            params != nullptr && index < params->GetCount() ? &params->GetAt(index).GetInfo() : nullptr;
        for (const CField& field : kFields) {
            const CName name(prefix, field.suffix);
            const int mask = MaskOf(name.Get(), EMaskKind::kParam);
            // Each field is created only when its own name is requested.
            if (mask == 0)
                continue;
            auto* wrapper = CreateMappingWrapper(settings.GetAt(index), field.field, paramInfo);
            // The wrapper goes after the proxy over it, which removes its listeners from a living wrapper.
            m_Model.Adopt(new CoreUtilities::TDestroyAdapter<CParamKind::Wrapper>(wrapper));
            auto* proxy = new CCaptureParamTimerProxy(*wrapper, m_Timers);
            Note(m_Model.RegisterParam(name.Get(), static_cast<CParamKind::TimerProxy*>(proxy), mask, 1));
            // Mapping fields notify all three listeners; Listen drops any that is null.
            Listen(proxy->GetValueChangedEvent(), m_StateChanged);
            Listen(proxy->GetValueChangedEvent(), m_ValueChanged);
            Listen(proxy->GetValueChangedEvent(), edited);
        }
    }
}

// Publishes the last CC message as an object plus read-only channel and number parameters, then
// the input and output mapping fields.
void CPluginObjectsExposure::ExposeMIDI(IMIDIController& controller, const IPluginGUIConnections& connections,
                                        Core::ICommand* midiInputEdited, Core::ICommand* midiOutputEdited)
{
    // The message proxy ticks on the model's timers; a model without timers gets no MIDI objects.
    if (m_Timers == nullptr)
        return;
    auto* message = new CConstMIDICCMessageTimerProxy(controller.GetLastCCMessage(), *m_Timers);
    // The model owns the message proxy through this adapter.
    m_Model.Adopt(new CoreUtilities::TDestroyAdapter<CConstMIDICCMessageTimerProxy>(message));
    auto* entry = new Runtime::CDynamicObject();
    entry->AddMember(new Core::TOwnership<CConstMIDICCMessageTimerProxy>(message, 0), kLastMessageMemberName);
    // Registered regardless of masks, whenever the model has timers.
    Note(m_Model.GetObjects().Register("midi.last_message", entry, true));

    using CreateMessageWrapper = CMIDICCMessageValueWrapper* (*)(IConstMIDICCMessage&);
    const std::pair<const char*, CreateMessageWrapper> messageValues[] = {
        {"midi.last_message.channel", &CreateLastMessageChannelWrapper},
        {"midi.last_message.cc", &CreateLastMessageNumberWrapper}};
    for (const auto& [name, create] : messageValues) {
        const int mask = MaskOf(name, EMaskKind::kParam);
        // A wrapper is built only for a requested name, and it is registered read-only.
        if (mask != 0)
            Note(m_Model.RegisterParam(name, static_cast<CParamKind::ConstWrapper*>(create(*message)), mask, 1));
    }
    // Each settings collection pairs with the parameter collection of the same direction, so
    // descriptions match by index.
    ExposeMappings(controller.GetInputCCSettings(), connections.GetInputParams(), "midi.input%d.", midiInputEdited);
    ExposeMappings(controller.GetOutputCCSettings(), connections.GetOutputParams(), "midi.output%d.", midiOutputEdited);
}

}  // namespace

// Builds one exposure on the stack, runs the steps in the header's order and answers whether every
// registration succeeded.
bool ExposePluginObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                         SkinEngine::ISkinModelExposure* requests, Core::ICommand* stateChanged,
                         Core::ICommand* valueChanged, Core::ICommand* midiInputEdited,
                         Core::ICommand* midiOutputEdited)
{
    CPluginObjectsExposure exposure(model, requests, stateChanged, valueChanged);
    if (IInputParams* inputs = connections.GetInputParams())
        exposure.ExposeInputs(*inputs);
    IOutputParams* outputs = connections.GetOutputParams();
    // Without output parameters, the output objects and the MIDI step are skipped too, and only
    // the inputs' result is answered.
    if (outputs == nullptr)
        return exposure.AllRegistered();
    exposure.ExposeOutputs(*outputs);
    if (IConstCurveHolders* curves = connections.GetOutputCurves())
        exposure.ExposeOutputObjects<CConstCaptureCurveTimerProxy>(*curves, "dsp.output_curve%d", EMaskKind::kCurve);
    if (IConstStringHolders* strings = connections.GetOutputStrings())
        exposure.ExposeOutputObjects<CConstCaptureStringTimerProxy>(*strings, "dsp.output_string%d", EMaskKind::kPlain);
    if (IConstSurfaceHolders* surfaces = connections.GetOutputSurfaces())
        exposure.ExposeOutputObjects<CConstCaptureSurfaceTimerProxy>(*surfaces, "dsp.output_surface%d",
                                                                     EMaskKind::kPlain);
    if (IMIDIController* controller = connections.GetMIDIController())
        exposure.ExposeMIDI(*controller, connections, midiInputEdited, midiOutputEdited);
    return exposure.AllRegistered();
}

}  // namespace Zephal::Audio::Plugin
