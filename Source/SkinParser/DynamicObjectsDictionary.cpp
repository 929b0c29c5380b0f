/*
 * Keeps dynamic objects in a hash map keyed by their identifier text, each entry pairing the plain
 * pointer that Find and the iterators return with a holder that owns or borrows the object.
 * Register adds single entries and Remove, used by Detach and Unregister, takes them out, and both
 * tell the added or removed listeners. Clear and the destructor drop everything without notifying.
 * Removal notifies before erasing and then looks the entry up again, because listeners may change
 * the dictionary while being told.
 */
#include "SkinParser/DynamicObjectsDictionary.h"

#include "Core/StdIterator.h"

#include <string>

namespace Zephal::SkinEngine {

using Runtime::IDynamicObject;

namespace {

// Register and Remove reject null and empty identifiers; Find checks only for null, and an empty
// one simply matches no entry.
bool IsValidId(const char* id)
{
    return id != nullptr && id[0] != '\0';
}

// Iterators hand out the entry's object pointer (an entry may hold null).
struct CObjectAccess
{
    template <class TEntry>
    static auto& Get(TEntry& entry)
    {
        return entry.second.m_Object;
    }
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
    // The holder is made before any check, so a rejected identifier or a duplicate lets it go at
    // return, taking an owned object with it.
    auto holder = std::make_unique<CHolder>(object, owned ? 1 : 0);
    if (!IsValidId(id))
        return false;
    auto [position, inserted] = m_Entries.try_emplace(std::string(id));
    if (!inserted) {
        if (m_Log != nullptr) {
            const std::string message = std::string("'") + id +
                                        "' : this object identifier already exists, use "
                                        "another identifier.";
            m_Log->Log(Core::IMessageLog::kError, message.c_str(), 0);
        }
        return false;
    }
    position->second.m_Object = object;
    position->second.m_Holder = std::move(holder);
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
    // The transparent hash and std::equal_to<> let a string_view search without building a
    // std::string.
    auto position = m_Entries.find(std::string_view(id));
    if (position == m_Entries.end())
        return nullptr;
    CHolder* holder = position->second.m_Holder.get();
    NotifyRemoved(id, holder->Get());
    // A listener may have removed the entry itself: look it up again.
    position = m_Entries.find(std::string_view(id));
    // A different holder means a listener unregistered the entry and registered anew under this
    // identifier; that new entry is left in place.
    if (position == m_Entries.end() || position->second.m_Holder.get() != holder)
        return nullptr;
    std::unique_ptr<CHolder> taken = std::move(position->second.m_Holder);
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
    // Owning is cleared so that the holder, destroyed on return, leaves the object alive for the
    // caller.
    holder->SetOwned(0);
    return holder->Get();
}

void CDynamicObjectsDictionary::Unregister(const char* id)
{
    // The returned holder is dropped at once, deleting the object when the entry owned it.
    Remove(id);
}

IDynamicObject* CDynamicObjectsDictionary::Find(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    const auto position = m_Entries.find(std::string_view(id));
    return position != m_Entries.end() ? position->second.m_Object : nullptr;
}

Containers::IIterator<IDynamicObject*>* CDynamicObjectsDictionary::CreateIterator()
{
    // The iterator walks m_Entries directly and hands out each entry's m_Object through
    // CObjectAccess; the caller deletes it.
    return new Containers::TStdIterator<IDynamicObject*, CEntries, CObjectAccess>(m_Entries);
}

Containers::IConstIterator<IDynamicObject*>* CDynamicObjectsDictionary::CreateConstIterator() const
{
    return new Containers::TStdConstIterator<IDynamicObject*, CEntries, CObjectAccess>(m_Entries);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdIterator() const
{
    return new Containers::TStdConstValueIterator<const char*, CEntries, Containers::CFirstAdapt>(m_Entries);
}

Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = m_Log;
    m_Log = log;
    return previous;
}

}  // namespace Zephal::SkinEngine
