/*
 * Loads, unloads and serializes an instance's plug-in model and the process-wide shared model,
 * running each step on the one worker thread by wrapping a lambda in a command that the worker's
 * Send runs. Attach picks what to load from the data paths in the connections record. Load drops
 * any model whose loading threw or logged an error. The shared model sits in the worker's cache,
 * keyed by path with a user count, so it is read once per path and deleted with its last user.
 * Both models' state and change events go through the relays, which notify the instance's
 * thread-safe providers.
 */
#include "Plugin/AudioPluginModel.h"

#include "Core/DataStream.h"
#include "Core/FilePath.h"
#include "Core/MemDataObject.h"
#include "Core/MemMessageLog.h"
#include "Plugin/AudioPluginDataPath.h"

#include <utility>

namespace Zephal::Audio::Plugin {

namespace {

// A command over any callable, run where the worker's Send runs it.
template <class Work>
class TWorkCommand : public Core::ICommand
{
public:
    // The command keeps a reference to the callable, not a copy, so it must not outlive the
    // caller's work object; RunOnWorker keeps both on its own stack.
    explicit TWorkCommand(Work& work) : m_Work(work) {}
    void Execute() override { m_Work(); }

private:
    Work& m_Work;
};

}  // namespace

CAudioPluginModel::CAudioPluginModel(IPluginModelLoader* loader) : m_Loader(loader)
{
}

CAudioPluginModel::~CAudioPluginModel()
{
    // Both models are unloaded on the worker here, before the member holding the worker use is
    // destroyed with the object.
    Attach(nullptr);
}

int CAudioPluginModel::GetWorkerUserCount()
{
    return CWorkerUse::GetUserCount();
}

bool CAudioPluginModel::HasWorkerThread()
{
    return CWorkerUse::GetInstance() != nullptr;
}

template <class Work>
void CAudioPluginModel::RunOnWorker(Work work) const
{
    // The use is taken before Worker() dereferences the singleton instance, which must exist by
    // then.
    m_Worker.Acquire();
    TWorkCommand<Work> command(work);
    // The command lives in this stack frame, so it is valid only until Send returns.
    Worker().Send(&command, false);
}

bool CAudioPluginModel::DocumentExists(const Core::CCharString& path)
{
    // An empty path means the record has no data path; it is refused before any file-system check.
    return path.GetLength() > 0 && Core::CFilePath::Exists(path);
}

void CAudioPluginModel::GetModelPath(Core::CCharString& path) const
{
    const IAudioPluginDataPath* paths = m_Connections.GetDataPath();
    path = paths != nullptr ? paths->GetModelFilePath() : "";
}

void CAudioPluginModel::GetSharedModelPath(Core::CCharString& path) const
{
    const IAudioPluginDataPath* paths = m_Connections.GetDataPath();
    path = paths != nullptr ? paths->GetSharedModelFilePath() : "";
}

void CAudioPluginModel::Attach(const IPluginGUIConnections* connections)
{
    if (connections == nullptr) {
        m_Connections.Clear();
        if (m_PluginModel)
            RunOnWorker([this] { UnloadModelSkin(); });
        if (m_SharedModel != nullptr)
            RunOnWorker([this] { ReleaseSharedModel(); });
        return;
    }
    m_Connections.CopyFrom(*connections);
    // Without a loader the record is still copied, so its paths are known, but no document is
    // read.
    if (m_Loader == nullptr)
        return;
    Core::CCharString path;
    // The shared model is kept across repeated Attach calls, while the plug-in model is always
    // unloaded and reloaded for the new record. The shared model loads first because LoadModelSkin
    // passes it to the plug-in model's load.
    if (m_SharedModel == nullptr) {
        GetSharedModelPath(path);
        if (DocumentExists(path))
            RunOnWorker([this] { LoadSharedModel(); });
    }
    if (m_PluginModel)
        RunOnWorker([this] { UnloadModelSkin(); });
    GetModelPath(path);
    if (DocumentExists(path))
        RunOnWorker([this] { LoadModelSkin(); });
}

std::unique_ptr<IPluginSkinModel> CAudioPluginModel::Load(const char* path, const IPluginGUIConnections* connections,
                                                          IPluginSkinModel* other) const
{
    CPluginModelWorker& worker = Worker();
    CoreUtilities::CMemMessageLog log;
    std::unique_ptr<IPluginSkinModel> model;
    // Nothing thrown by the skin engine may leave the worker's command.
    try {
        model = m_Loader->LoadModel(path, worker.GetTimerSerializer(), worker, connections, other, log);
    } catch (...) {
        model.reset();
    }
    // The timer serializer's counters are reset after every load attempt, whether it succeeded,
    // failed or threw.
    worker.GetTimerSerializer().ResetCounters();
    // The messages are not shown anywhere: a model whose document had errors is dropped.
    if (log.GetMessagesCount(Core::IMessageLog::kError) > 0)
        model.reset();
    return model;
}

void CAudioPluginModel::LoadModelSkin()
{
    GetModelPath(m_ModelPath);
    m_PluginModel = Load(m_ModelPath, &m_Connections, m_SharedModel);
    if (m_PluginModel) {
        m_PluginModel->GetChangeEventProvider().AddListener(&m_ChangeRelay);
        m_PluginModel->GetStateChangedEventProvider().AddListener(&m_StateRelay);
    }
}

void CAudioPluginModel::UnloadModelSkin()
{
    if (m_PluginModel) {
        m_PluginModel->GetStateChangedEventProvider().RemoveListener(&m_StateRelay);
        m_PluginModel->GetChangeEventProvider().RemoveListener(&m_ChangeRelay);
        m_PluginModel.reset();
    }
    m_ModelPath.Clear(true);
}

void CAudioPluginModel::LoadSharedModel()
{
    GetSharedModelPath(m_SharedModelPath);
    auto& cache = Worker().GetSharedModels();
    // The key is the path text, so instances whose shared paths are equal share one cache entry.
    const std::string key(m_SharedModelPath.GetString());
    const auto found = cache.find(key);
    if (found != cache.end()) {
        CPluginModelWorker::CSharedModel& entry = *found->second;
        ++entry.m_Users;
        entry.m_UsersChanged.Notify();
        m_SharedModel = entry.m_Model.get();
    } else {
        auto entry = std::make_unique<CPluginModelWorker::CSharedModel>();
        entry->m_Users = 1;
        entry->m_Model = Load(m_SharedModelPath, nullptr, nullptr);
        // A failed load is not cached and leaves m_SharedModel null, so a later Attach tries
        // again.
        if (entry->m_Model) {
            m_SharedModel = entry->m_Model.get();
            cache.emplace(key, std::move(entry));
        }
    }
    if (m_SharedModel != nullptr) {
        m_SharedModel->GetStateChangedEventProvider().AddListener(&m_StateRelay);
        m_SharedModel->GetChangeEventProvider().AddListener(&m_ChangeRelay);
    }
}

void CAudioPluginModel::ReleaseSharedModel()
{
    if (m_SharedModel != nullptr) {
        m_SharedModel->GetStateChangedEventProvider().RemoveListener(&m_StateRelay);
        m_SharedModel->GetChangeEventProvider().RemoveListener(&m_ChangeRelay);
        m_SharedModel = nullptr;
    }
    auto& cache = Worker().GetSharedModels();
    const auto found = cache.find(std::string(m_SharedModelPath.GetString()));
    if (found != cache.end()) {
        CPluginModelWorker::CSharedModel& entry = *found->second;
        std::unique_ptr<CPluginModelWorker::CSharedModel> last;
        // For the last user, the entry is moved out of the map before erasing, so it stays alive
        // for the decrement and notification below. For example, m_Users 1 is moved out, erased,
        // dropped to 0 and notified, and the entry and its model are destroyed when last goes out
        // of scope.
        if (entry.m_Users == 1) {
            last = std::move(found->second);
            cache.erase(found);
        }
        --entry.m_Users;
        entry.m_UsersChanged.Notify();
    }
    m_SharedModelPath.Clear(true);
}

const char* CAudioPluginModel::ModelStateName() const
{
    // m_PluginModel must not be null here; every caller checks it first. A null or empty name
    // falls back to "model".
    const char* name = m_PluginModel->GetName();
    return name != nullptr && *name != '\0' ? name : "model";
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (m_PluginModel)
        RunOnWorker([this, &stream] {
            // The model is checked again on the worker thread, where it lives.
            if (m_PluginModel)
                stream.WriteObject(ModelStateName(), *m_PluginModel);
        });
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (m_PluginModel)
        RunOnWorker([this, &stream] {
            // When the state has no entry under the model's name, the model reads an empty data
            // object instead.
            if (m_PluginModel && !stream.ReadObject(ModelStateName(), *m_PluginModel))
                m_PluginModel->DeSerialize(Serialization::CMemDataObject());
        });
    return true;
}

}  // namespace Zephal::Audio::Plugin
