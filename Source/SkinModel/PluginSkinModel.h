#pragma once
// The plug-in's model documents ("model.model", "shared.model") read by the skin model layer for the
// plug-in framework, which sees them only through its loader interfaces.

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

    const char* GetName() const override { return m_Model.GetName(); }
    Core::IEventProvider& GetStateChangedEventProvider() override { return m_Model.GetStateChangedEventProvider(); }
    Core::IEventProvider& GetChangeEventProvider() override { return m_Model.GetPersistentValueChangedEventProvider(); }
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return m_Model.Serialize(stream); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_Model.DeSerialize(stream); }

private:
    CSkinModel m_Model;
};

// Reads a model document in both passes: the pre-parse pass first, so that the objects of the other
// (shared) model that the document names can be exposed to it, then the model pass, which builds
// every object of the document. Called on the worker thread only; allocates, takes no lock.
class CPluginModelLoader : public Audio::Plugin::IPluginModelLoader
{
public:
    std::unique_ptr<Audio::Plugin::IPluginSkinModel> LoadModel(const char* path, System::ITimerProvider& timers,
                                                               System::IThreadInvoker& invoker,
                                                               const Audio::Plugin::IPluginGUIConnections* connections,
                                                               Audio::Plugin::IPluginSkinModel* otherModel,
                                                               Core::IMessageLog& log) override;

    // Registers in model, without ownership, every object exposed by other that model's requests ask
    // for, under other's name, "." and the object's id (the id alone when other has no name).
    static void ExposeObjectsOf(CSkinModel& other, CSkinModel& model);
};

}  // namespace Zephal::SkinEngine
