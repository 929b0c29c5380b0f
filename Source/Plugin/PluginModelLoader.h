#pragma once

#include "Core/EventProvider.h"
#include "Core/MessageLog.h"
#include "Core/Serializable.h"
#include "Core/ThreadInvoker.h"
#include "Core/TimerProvider.h"

#include <memory>

namespace Zephal::SkinEngine {
class ISkinModel;
}

namespace Zephal::Audio::Plugin {

class IPluginGUIConnections;

// The seam between the plug-in framework and the skin engine, which lies above it: the plug-in model
// ("model.model" and "shared.model" in the data folder's "Model" folder) is read by the skin model
// layer, which implements these two interfaces; the module's entry code hands the framework a loader
// (CAudioPluginInternals' constructor). Tests use a fake one.

// A skin model read from a model document, as the plug-in framework holds it. Created, used and
// deleted on the model's worker thread; deleting it disconnects and frees all its objects.
class IPluginSkinModel : public virtual Serialization::ISerializable
{
public:
    // The model's name, "" when the document gave none (never null).
    virtual const char* GetName() const = 0;
    // Notified when a persistent object of the model changes.
    virtual Core::IEventProvider& GetStateChangedEventProvider() = 0;
    // Notified when a persistent object registered with notification changes.
    virtual Core::IEventProvider& GetChangeEventProvider() = 0;
    // The skin engine's model that holds the document's objects, null when there is none. Only the
    // window's host, which lies above the skin engine, looks into it (the framework passes it on
    // unseen): it publishes the objects the model exposes to the window's skin through cross-thread
    // proxies. The pointer may be taken on any thread and stays valid as long as this object; the
    // model itself is used on the worker thread only.
    virtual SkinEngine::ISkinModel* GetSkinModel() = 0;
    // The serialised form holds a sub-object "state" with the persistent objects' values; reading a
    // stream without "state" changes nothing.
};

// Reads model documents into new skin models. Called on the worker thread only.
class IPluginModelLoader
{
public:
    // A new model whose timers run on timers and whose cross-thread work goes to invoker (both the
    // worker thread's), with the document at path read into it. With connections, the plug-in's
    // objects (published outputs, parameters, MIDI objects) are exposed to the document, and so are
    // the objects of otherModel when it is not null (the shared model); without, nothing is
    // exposed. Errors, warnings and information go to log; the framework discards a model whose
    // log holds an error. Null only when no model could be made at all.
    virtual std::unique_ptr<IPluginSkinModel> LoadModel(const char* path, System::ITimerProvider& timers,
                                                        System::IThreadInvoker& invoker,
                                                        const IPluginGUIConnections* connections,
                                                        IPluginSkinModel* otherModel, Core::IMessageLog& log) = 0;
    virtual ~IPluginModelLoader() = default;
};

}  // namespace Zephal::Audio::Plugin
