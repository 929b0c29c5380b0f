/*
 * Fakes for loading plug-in models. The loader records each path it loads in a journal shared with
 * the models it makes. It reads the test file, throws or logs an error depending on the text, and
 * returns a model named after the first line. The journal counts models created and alive and
 * notes destructions on a thread other than the one that created the model. Each model holds one
 * float; Change sets it and notifies both of its events, and the float is written and read as a
 * "state" object holding "value".
 */
#pragma once

#include "Core/DataStream.h"
#include "Core/EventProvider.h"
#include "Plugin/GUIConnections.h"
#include "Plugin/PluginModelLoader.h"

#include "support/TextFiles.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zephal::Testing {

// What the fake models and their loader saw, shared by every model of a test.
struct CModelJournal
{
    std::mutex lock;
    std::vector<std::string> loadedPaths;
    // Raised in each model's constructor and lowered in its destructor, so zero means every model
    // made has been destroyed.
    std::atomic<int> alive{0};
    std::atomic<int> created{0};
    // Counts models destroyed on a thread other than the one that constructed them.
    std::atomic<int> deletedOffTheWorker{0};
    // Set by every LoadModel call, so it holds the thread of the most recent load.
    std::thread::id loaderThread;

    void AddPath(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(lock);
        loadedPaths.push_back(path);
    }
    int CountLoads(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(lock);
        int count = 0;
        for (const std::string& loaded : loadedPaths)
            count += loaded == path ? 1 : 0;
        return count;
    }
};

// A model with one persistent float, stored as "state" holding "value". Its document's text is its
// name; it knows the record and the other model it was loaded with.
class CFakeSkinModel : public Audio::Plugin::IPluginSkinModel
{
public:
    CFakeSkinModel(std::shared_ptr<CModelJournal> journal, std::string name,
                   const Audio::Plugin::IPluginGUIConnections* connections, Audio::Plugin::IPluginSkinModel* other)
        : m_Journal(std::move(journal)), m_Name(std::move(name)), m_Connections(connections), m_Other(other),
          m_Thread(std::this_thread::get_id())
    {
        ++m_Journal->alive;
        ++m_Journal->created;
    }
    ~CFakeSkinModel() override
    {
        // Compares with the thread recorded at construction.
        if (std::this_thread::get_id() != m_Thread)
            ++m_Journal->deletedOffTheWorker;
        --m_Journal->alive;
    }

    const char* GetName() const override { return m_Name.c_str(); }
    Core::IEventProvider& GetStateChangedEventProvider() override { return m_StateChanged; }
    Core::IEventProvider& GetChangeEventProvider() override { return m_Changed; }
    SkinEngine::ISkinModel* GetSkinModel() override { return nullptr; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        class CState : public Serialization::ISerialize
        {
        public:
            explicit CState(float value) : m_Value(value) {}
            bool Serialize(Serialization::IWriteDataStream& stream) const override
            {
                return stream.WriteFloat("value", m_Value);
            }

        private:
            float m_Value;
        };
        return stream.WriteObject("state", CState(m_Value));
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        class CState : public Serialization::IDeSerialize
        {
        public:
            explicit CState(float& value) : m_Value(value) {}
            bool DeSerialize(const Serialization::IReadDataStream& stream) override
            {
                return stream.ReadFloat("value", m_Value);
            }

        private:
            float& m_Value;
        };
        CState state(m_Value);
        // The result of ReadObject is ignored and true is returned: a stream without "state"
        // leaves the value as it was.
        stream.ReadObject("state", state);
        return true;
    }

    // Worker thread: a persistent value changes.
    void Change(float value)
    {
        m_Value = value;
        // The change event fires before the state-changed event, so listeners on both see them in
        // that order.
        m_Changed.Notify();
        m_StateChanged.Notify();
    }
    float GetValue() const { return m_Value; }
    const Audio::Plugin::IPluginGUIConnections* GetConnections() const { return m_Connections; }
    Audio::Plugin::IPluginSkinModel* GetOther() const { return m_Other; }
    std::thread::id GetThread() const { return m_Thread; }

private:
    std::shared_ptr<CModelJournal> m_Journal;
    std::string m_Name;
    const Audio::Plugin::IPluginGUIConnections* m_Connections;
    Audio::Plugin::IPluginSkinModel* m_Other;
    std::thread::id m_Thread;
    float m_Value = 0.0f;
    Core::CEventProvider m_StateChanged;
    Core::CEventProvider m_Changed;
};

// Reads a document's first line as the model's name; a document holding "error" logs an error, one
// holding "throw" throws.
class CFakeModelLoader : public Audio::Plugin::IPluginModelLoader
{
public:
    std::unique_ptr<Audio::Plugin::IPluginSkinModel> LoadModel(const char* path, System::ITimerProvider&,
                                                               System::IThreadInvoker&,
                                                               const Audio::Plugin::IPluginGUIConnections* connections,
                                                               Audio::Plugin::IPluginSkinModel* otherModel,
                                                               Core::IMessageLog& log) override
    {
        journal->AddPath(path);
        journal->loaderThread = std::this_thread::get_id();
        const std::string text = TestSupport::ReadTestFile(path);
        // Checked before "error", so a document holding both words throws and no model is
        // returned.
        if (text.find("throw") != std::string::npos)
            throw std::runtime_error("broken loader");
        if (text.find("error") != std::string::npos)
            log.Log(Core::IMessageLog::kError, "Invalid file", 0);
        // Logged on every load, including loads that log an error.
        log.Log(Core::IMessageLog::kWarning, "a warning is no reason to drop the model", 0);
        // The name is the text up to the first newline, or the whole text when there is none:
        // "A\nerror" gives "A".
        return std::make_unique<CFakeSkinModel>(journal, text.substr(0, text.find('\n')), connections, otherModel);
    }

    // Public and shared with every model the loader makes, so the journal outlives the loader for
    // as long as any model holds it.
    std::shared_ptr<CModelJournal> journal = std::make_shared<CModelJournal>();
};

}  // namespace Zephal::Testing
