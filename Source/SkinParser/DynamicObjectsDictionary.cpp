#include "SkinParser/DynamicObjectsDictionary.h"

#include <string>

namespace Zephal::SkinEngine {

using Runtime::IDynamicObject;

namespace {

bool IsValidId(const char* id)
{
    return id != nullptr && id[0] != '\0';
}

// Iterators over the live map; objects are handed out as pointers (an entry may hold null).
template <class TMap, class TBase>
class TObjectIterator : public TBase
{
public:
    explicit TObjectIterator(TMap& entries) : m_Entries(&entries) {}

    bool IsDone() const override { return !m_Started || m_Position == m_Entries->end(); }
    void Reset() override { m_Started = false; }
    void First() override
    {
        m_Started = true;
        m_Position = m_Entries->begin();
        Load();
    }
    void Next() override
    {
        if (!m_Started) {
            First();
            return;
        }
        if (m_Position != m_Entries->end())
            ++m_Position;
        Load();
    }
    IDynamicObject* const& GetCurrent() const override { return m_Current; }

protected:
    void Load() { m_Current = m_Position != m_Entries->end() ? m_Position->second->Get() : nullptr; }

    TMap* m_Entries;
    decltype(m_Entries->begin()) m_Position{};
    IDynamicObject* m_Current = nullptr;
    bool m_Started = false;
};

template <class TMap>
class TMutableObjectIterator : public TObjectIterator<TMap, Containers::IIterator<IDynamicObject*>>
{
public:
    using TObjectIterator<TMap, Containers::IIterator<IDynamicObject*>>::TObjectIterator;
    using TObjectIterator<TMap, Containers::IIterator<IDynamicObject*>>::GetCurrent;
    IDynamicObject*& GetCurrent() override { return this->m_Current; }
};

template <class TMap>
class TIdIterator : public Containers::IConstValueIterator<const char*>
{
public:
    explicit TIdIterator(const TMap& entries) : m_Entries(&entries) {}

    bool IsDone() const override { return !m_Started || m_Position == m_Entries->end(); }
    void Reset() override { m_Started = false; }
    void First() override
    {
        m_Started = true;
        m_Position = m_Entries->begin();
    }
    void Next() override
    {
        if (!m_Started)
            First();
        else if (m_Position != m_Entries->end())
            ++m_Position;
    }
    const char* GetValue() const override { return IsDone() ? nullptr : m_Position->first.c_str(); }

private:
    const TMap* m_Entries;
    typename TMap::const_iterator m_Position{};
    bool m_Started = false;
};

}  // namespace

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log) : m_Log(log)
{
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary()
{
    Clear();
}

void CDynamicObjectsDictionary::Clear()
{
    // Owned objects die after the map is empty, so a destructor that looks into the dictionary finds
    // it in a consistent state.
    CEntries entries;
    entries.swap(m_Entries);
    entries.clear();
}

bool CDynamicObjectsDictionary::Register(const char* id, IDynamicObject* object, bool owned)
{
    auto holder = std::make_unique<CHolder>(object, owned ? 1 : 0);
    if (!IsValidId(id))
        return false;
    auto [position, inserted] = m_Entries.try_emplace(std::string(id), nullptr);
    if (!inserted) {
        if (m_Log != nullptr) {
            const std::string message = std::string("'") + id +
                                        "' : this object identifier already exists, use "
                                        "another identifier.";
            m_Log->Log(Core::IMessageLog::kError, message.c_str(), 0);
        }
        return false;
    }
    position->second = std::move(holder);
    Entry entry;
    entry.m_Id = position->first.c_str();
    entry.m_Object = object;
    m_AddedEvent.Notify(entry);
    return true;
}

void CDynamicObjectsDictionary::NotifyRemoved(const char* id, IDynamicObject* object)
{
    Entry entry;
    entry.m_Id = id;
    entry.m_Object = object;
    m_RemovedEvent.Notify(entry);
}

std::unique_ptr<CDynamicObjectsDictionary::CHolder> CDynamicObjectsDictionary::Remove(const char* id)
{
    if (!IsValidId(id))
        return nullptr;
    auto position = m_Entries.find(std::string_view(id));
    if (position == m_Entries.end())
        return nullptr;
    CHolder* holder = position->second.get();
    NotifyRemoved(id, holder->Get());
    // A listener may have removed the entry itself: look it up again.
    position = m_Entries.find(std::string_view(id));
    if (position == m_Entries.end() || position->second.get() != holder)
        return nullptr;
    std::unique_ptr<CHolder> taken = std::move(position->second);
    m_Entries.erase(position);
    return taken;
}

IDynamicObject* CDynamicObjectsDictionary::Detach(const char* id, int* wasOwned)
{
    std::unique_ptr<CHolder> holder = Remove(id);
    if (holder == nullptr)
        return nullptr;
    if (wasOwned != nullptr)
        *wasOwned = holder->GetOwned();
    holder->SetOwned(0);
    return holder->Get();
}

void CDynamicObjectsDictionary::Unregister(const char* id)
{
    Remove(id);
}

IDynamicObject* CDynamicObjectsDictionary::Find(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    const auto position = m_Entries.find(std::string_view(id));
    return position != m_Entries.end() ? position->second->Get() : nullptr;
}

Containers::IIterator<IDynamicObject*>* CDynamicObjectsDictionary::CreateIterator()
{
    return new TMutableObjectIterator<CEntries>(m_Entries);
}

Containers::IConstIterator<IDynamicObject*>* CDynamicObjectsDictionary::CreateConstIterator() const
{
    return new TObjectIterator<const CEntries, Containers::IConstIterator<IDynamicObject*>>(m_Entries);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdIterator() const
{
    return new TIdIterator<CEntries>(m_Entries);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = m_Log;
    m_Log = log;
    return previous;
}

}  // namespace Zephal::SkinEngine
