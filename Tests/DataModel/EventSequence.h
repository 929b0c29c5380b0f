#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"

#include <list>
#include <string>
#include <vector>

namespace Zephal::DataModel::Testing {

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

}  // namespace Zephal::DataModel::Testing
