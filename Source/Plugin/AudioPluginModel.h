#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Core/MTEventProvider.h"
#include "Core/MessageLoopThread.h"
#include "Core/Serializable.h"
#include "Core/SingletonInstance.h"
#include "Plugin/GUIConnections.h"
#include "Plugin/PluginModelLoader.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Zephal::Audio::Plugin {

// The models an instance loads from its data folder: "Model/model.model", the plug-in model of this
// instance, and "Model/shared.model", one model shared by every instance of the process. Main
// thread; the models live on the worker thread (see CAudioPluginModel).
class IAudioPluginModel
{
public:
    virtual const IPluginSkinModel* GetPluginSkinModel() const = 0;
    virtual IPluginSkinModel* GetPluginSkinModel() = 0;
    virtual const IPluginSkinModel* GetSharedSkinModel() const = 0;
    virtual IPluginSkinModel* GetSharedSkinModel() = 0;
    // Relay the state-changed and change events of both models, on the worker thread.
    virtual Core::IEventProvider& GetModelStateChangedEvent() = 0;
    virtual Core::IEventProvider& GetModelChangeEvent() = 0;
    virtual ~IAudioPluginModel() = default;
};

// The one message-loop thread of the process on which the models are loaded, run and unloaded,
// with the cache of shared models by path (touched on that thread only, so without a lock).
class CPluginModelWorker : public System::CMessageLoopThread
{
public:
    struct CSharedModel
    {
        // Notified whenever the number of users changes.
        Core::CEventProvider m_UsersChanged;
        std::unique_ptr<IPluginSkinModel> m_Model;
        int m_Users = 0;
    };

    std::unordered_map<std::string, std::unique_ptr<CSharedModel>>& GetSharedModels() { return m_SharedModels; }

private:
    std::unordered_map<std::string, std::unique_ptr<CSharedModel>> m_SharedModels;
};

// The owner of an instance's models. Documents are read only when they exist and a loader was
// given; the first model that loads one starts the worker thread, and the thread stops (joined) when
// the last model that used it is destroyed. Loading, unloading and the models' state are sent to the
// worker and waited for; the shared model is read once per path and deleted with its last user.
// The model's state is the plug-in state's entry "model": a sub-object named after the plug-in
// model (or "model"), empty without one.
//
// Threads: every operation runs on the host's main thread (or any one thread at a time) and waits
// for the worker; the process-wide lock of the worker's user count is never held while a command
// runs. The two events are thread-safe providers notified on the worker thread.
class CAudioPluginModel : public virtual IAudioPluginModel, public virtual Serialization::ISerializable
{
public:
    // The loader is not owned and must outlive the model; null: no document is ever loaded.
    explicit CAudioPluginModel(IPluginModelLoader* loader);
    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;
    // Unloads what is still loaded, then releases the worker thread.
    ~CAudioPluginModel() override;

    const IPluginSkinModel* GetPluginSkinModel() const override { return m_PluginModel.get(); }
    IPluginSkinModel* GetPluginSkinModel() override { return m_PluginModel.get(); }
    const IPluginSkinModel* GetSharedSkinModel() const override { return m_SharedModel; }
    IPluginSkinModel* GetSharedSkinModel() override { return m_SharedModel; }
    Core::IEventProvider& GetModelStateChangedEvent() override { return m_StateChanged; }
    Core::IEventProvider& GetModelChangeEvent() override { return m_Changed; }

    // With a record: takes its pointers, loads the shared model (unless one is held) and then the
    // plug-in model afresh, each when its document exists. With null: forgets the record and
    // unloads both models; the use of the worker thread is kept until destruction.
    void Attach(const IPluginGUIConnections* connections);

    // The documents' paths from the record's file paths, "" without.
    void GetModelPath(Core::CCharString& path) const;
    void GetSharedModelPath(Core::CCharString& path) const;

    // Always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The process-wide worker thread, for tests: the number of models holding a use of it, and
    // whether it exists.
    static int GetWorkerUserCount();
    static bool HasWorkerThread();

private:
    using CWorkerUse = Core::TSingletonInstance<CPluginModelWorker>;

    // Runs the work on the worker thread and waits for it, taking a use of the thread first.
    template <class Work>
    void RunOnWorker(Work work) const;
    CPluginModelWorker& Worker() const { return *m_Worker.GetInstance(); }
    static bool DocumentExists(const Core::CCharString& path);

    // Worker thread.
    void LoadModelSkin();
    void UnloadModelSkin();
    void LoadSharedModel();
    void ReleaseSharedModel();
    std::unique_ptr<IPluginSkinModel> Load(const char* path, const IPluginGUIConnections* connections,
                                           IPluginSkinModel* other) const;
    const char* ModelStateName() const;

    std::unique_ptr<IPluginSkinModel> m_PluginModel;
    IPluginSkinModel* m_SharedModel = nullptr;
    CGUIConnections m_Connections;
    mutable CWorkerUse m_Worker;
    Core::CCharString m_ModelPath;
    Core::CCharString m_SharedModelPath;
    System::CMTEventProvider m_StateChanged;
    Core::TConstCommand<System::CMTEventProvider> m_StateRelay{&m_StateChanged, &System::CMTEventProvider::Notify};
    System::CMTEventProvider m_Changed;
    Core::TConstCommand<System::CMTEventProvider> m_ChangeRelay{&m_Changed, &System::CMTEventProvider::Notify};
    IPluginModelLoader* m_Loader;
};

}  // namespace Zephal::Audio::Plugin
