#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Testing {

// A listener that counts its calls (from any thread) and runs an optional action.
class CCountingListener : public Core::ICommand
{
public:
    explicit CCountingListener(std::function<void()> action = {}) : m_Action(std::move(action)) {}
    void Execute() override
    {
        ++m_Count;
        if (m_Action)
            m_Action();
    }
    int Count() const { return m_Count.load(); }
    int Take() { return m_Count.exchange(0); }

private:
    std::atomic<int> m_Count{0};
    std::function<void()> m_Action;
};

// Listens to several events and records their names in the order they fired; detaches itself when
// destroyed.
class CEventRecorder
{
public:
    CEventRecorder() = default;
    CEventRecorder(const CEventRecorder&) = delete;
    CEventRecorder& operator=(const CEventRecorder&) = delete;
    ~CEventRecorder()
    {
        for (auto& entry : m_Entries)
            entry.provider->RemoveListener(entry.listener.get());
    }

    void Listen(Core::IEventProvider& provider, const std::string& name)
    {
        auto listener = std::make_unique<CCountingListener>([this, name] { m_Journal.push_back(name); });
        provider.AddListener(listener.get());
        m_Entries.push_back(CEntry{&provider, std::move(listener)});
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> journal;
        journal.swap(m_Journal);
        return journal;
    }

private:
    struct CEntry
    {
        Core::IEventProvider* provider;
        std::unique_ptr<CCountingListener> listener;
    };
    std::vector<CEntry> m_Entries;
    std::vector<std::string> m_Journal;
};

}  // namespace Zephal::Testing
