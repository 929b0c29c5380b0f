#pragma once
// The plug-in's model documents ("model.model", "shared.model") read by the skin model layer for the
// plug-in framework, which sees them only through its loader interfaces.

#include "Core/Command.h"
#include "Plugin/PluginModelLoader.h"
#include "SkinModel/SkinModel.h"

namespace Zephal::SkinEngine {

// A skin model read from a model document. Created, used and deleted on the model's worker thread;
// deleting it disconnects and frees every object of the model.
class CPluginSkinModel : public Audio::Plugin::IPluginSkinModel
{
public:
    CPluginSkinModel(System::ITimerProvider& timers, System::IThreadInvoker& invoker, Core::IMessageLog* log);

    CSkinModel& GetModel() { return m_Model; }
    // Commands that notify the model's state-changed and change events, for the objects published
    // into it by the plug-in skin loader (edits made by the document's scripts reach the window so).
    Core::ICommand& GetStateChangedNotifier() { return m_StateChangedNotifier; }
    Core::ICommand& GetChangeNotifier() { return m_ChangeNotifier; }

    const char* GetName() const override { return m_Model.GetName(); }
    Core::IEventProvider& GetStateChangedEventProvider() override { return m_Model.GetStateChangedEventProvider(); }
    Core::IEventProvider& GetChangeEventProvider() override { return m_Model.GetPersistentValueChangedEventProvider(); }
    ISkinModel* GetSkinModel() override { return &m_Model; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return m_Model.Serialize(stream); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_Model.DeSerialize(stream); }

private:
    void NotifyStateChanged();
    void NotifyChange();

    CSkinModel m_Model;
    Core::TCommand<CPluginSkinModel> m_StateChangedNotifier{this, &CPluginSkinModel::NotifyStateChanged};
    Core::TCommand<CPluginSkinModel> m_ChangeNotifier{this, &CPluginSkinModel::NotifyChange};
};

// Loads a model document with the plug-in's own objects published to it (parameters, outputs, MIDI
// objects), and with the exposed objects of otherModel when it is given. The plug-in window's host
// implements it, above the skin model; the loader below calls it. Reports through log only; false
// when either pass failed. The model's worker thread; allocates.
class IPluginSkinLoader
{
public:
    virtual bool LoadPluginSkin(const char* path, CSkinModel& model,
                                const Audio::Plugin::IPluginGUIConnections& connections, Core::IMessageLog& log,
                                Core::ICommand* stateChanged, Core::ICommand* valueChanged, CSkinModel* otherModel) = 0;
    virtual ~IPluginSkinLoader() = default;
};

// Reads a model document in both passes: the pre-parse pass first, so that the objects of the other
// (shared) model that the document names can be exposed to it, then the model pass, which builds
// every object of the document. Called on the worker thread only; allocates, takes no lock.
class CPluginModelLoader : public Audio::Plugin::IPluginModelLoader
{
public:
    // With a skin loader (not owned), a document loaded with connections goes through it and sees the
    // plug-in's objects; without, only the other model's exposed objects are published.
    explicit CPluginModelLoader(IPluginSkinLoader* skinLoader = nullptr) : m_SkinLoader(skinLoader) {}

    std::unique_ptr<Audio::Plugin::IPluginSkinModel> LoadModel(const char* path, System::ITimerProvider& timers,
                                                               System::IThreadInvoker& invoker,
                                                               const Audio::Plugin::IPluginGUIConnections* connections,
                                                               Audio::Plugin::IPluginSkinModel* otherModel,
                                                               Core::IMessageLog& log) override;

    // Registers in model, without ownership, every object exposed by other that model's requests ask
    // for, under other's name, "." and the object's id (the id alone when other has no name).
    static void ExposeObjectsOf(CSkinModel& other, CSkinModel& model);

private:
    IPluginSkinLoader* m_SkinLoader;
};

}  // namespace Zephal::SkinEngine
