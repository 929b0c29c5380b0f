#pragma once

// Listeners that record what events tell them: how often, in which order, and across several
// providers.
#include "Core/Command.h"
#include "Core/EventProvider.h"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Zephal::TestSupport {

// A listener that counts its notifications (from any thread) and can look at the notifier's state
// on each one.
class CChangeCounter : public Core::ICommand
{
public:
    CChangeCounter() = default;
    explicit CChangeCounter(std::function<void()> onChange) : m_OnChange(std::move(onChange)) {}

    void Execute() override
    {
        ++m_Count;
        if (m_OnChange)
            m_OnChange();
    }
    int GetCount() const { return m_Count.load(); }
    // The count so far, which starts again from 0.
    int Take() { return m_Count.exchange(0); }

private:
    std::atomic<int> m_Count{0};
    std::function<void()> m_OnChange;
};

// A listener of an event with an argument: counts its notifications and keeps the last argument.
template <class Arg>
class TArgChangeCounter : public Core::TIArgCommand<Arg>
{
public:
    void Execute(Arg argument) override
    {
        ++m_Count;
        m_Last = argument;
    }
    int GetCount() const { return m_Count; }
    const std::remove_cvref_t<Arg>& GetLast() const { return m_Last; }

private:
    int m_Count = 0;
    std::remove_cvref_t<Arg> m_Last{};
};

// Records, in one list, the names of the events it listens to as they are notified, to check the
// order in which several providers fire. Listeners are removed again on destruction, so a sequence
// must go before the providers it listens to.
class CEventSequence
{
public:
    CEventSequence() = default;
    CEventSequence(const CEventSequence&) = delete;
    CEventSequence& operator=(const CEventSequence&) = delete;
    ~CEventSequence()
    {
        for (CEntry& entry : m_Entries)
            entry.provider->RemoveListener(&entry);
    }

    void Listen(Core::IEventProvider& provider, std::string name)
    {
        m_Entries.emplace_back(this, &provider, std::move(name));
        provider.AddListener(&m_Entries.back());
    }

    const std::vector<std::string>& GetNames() const { return m_Names; }
    int Count(const std::string& name) const
    {
        int count = 0;
        for (const std::string& recorded : m_Names)
            count += recorded == name ? 1 : 0;
        return count;
    }
    void Clear() { m_Names.clear(); }
    // The names so far, which start again from none.
    std::vector<std::string> Take()
    {
        std::vector<std::string> names;
        names.swap(m_Names);
        return names;
    }

private:
    struct CEntry : Core::ICommand
    {
        CEntry(CEventSequence* owner, Core::IEventProvider* provider, std::string name)
            : owner(owner), provider(provider), name(std::move(name))
        {
        }
        void Execute() override { owner->m_Names.push_back(name); }

        CEventSequence* owner;
        Core::IEventProvider* provider;
        std::string name;
    };

    std::list<CEntry> m_Entries;
    std::vector<std::string> m_Names;
};

using Names = std::vector<std::string>;

// Records the order of the notifications of several events into one journal.
class CEventJournal
{
public:
    // A listener that writes the name, followed by "*" when the probe holds at that moment.
    Core::ICommand* Listener(std::string name, std::function<bool()> probe = {})
    {
        m_Listeners.push_back(std::make_unique<CChangeCounter>(
            [this, name, probe] { m_Entries.push_back(probe && probe() ? name + "*" : name); }));
        return m_Listeners.back().get();
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> entries;
        entries.swap(m_Entries);
        return entries;
    }

private:
    std::vector<std::unique_ptr<CChangeCounter>> m_Listeners;
    std::vector<std::string> m_Entries;
};

}  // namespace Zephal::TestSupport
