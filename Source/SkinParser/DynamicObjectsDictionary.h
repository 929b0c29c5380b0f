#pragma once

#include "Core/DynamicObject.h"
#include "Core/EventProvider.h"
#include "Core/Iterator.h"
#include "Core/MessageLog.h"
#include "Core/Ownership.h"
#include "Core/ValueIterator.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Zephal::Runtime {

// Objects registered under text identifiers (compared exactly). An entry either owns its object
// (deleted with the entry) or borrows it.
class IDynamicObjectsDictionary
{
public:
    // Removes every entry, deleting owned objects.
    virtual void Clear() = 0;
    // False (and an owned object deleted at once) when the identifier is taken, null or empty.
    virtual bool Register(const char* id, IDynamicObject* object, bool owned) = 0;
    // Removes the entry and hands its object back undeleted; wasOwned (may be null) receives 1 when
    // the entry owned it, 0 otherwise. Null for an unknown identifier (wasOwned untouched).
    virtual IDynamicObject* Detach(const char* id, int* wasOwned) = 0;
    // Removes the entry, deleting the object when owned; nothing for an unknown identifier.
    virtual void Unregister(const char* id) = 0;
    virtual IDynamicObject* Find(const char* id) const = 0;
    // New iterators over the live entries (objects, then identifiers), in one order for an unchanged
    // dictionary. The caller deletes them; they must not be used across a change.
    virtual Containers::IIterator<IDynamicObject*>* CreateIterator() = 0;
    virtual Containers::IConstIterator<IDynamicObject*>* CreateConstIterator() const = 0;
    virtual Containers::IConstValueIterator<const char*>* CreateIdIterator() const = 0;
    virtual ~IDynamicObjectsDictionary() = default;
};

}  // namespace Zephal::Runtime

namespace Zephal::SkinEngine {

// The dictionary of a skin model, with a log for duplicate identifiers and events for added and
// removed entries. Used by the one thread that builds and runs its model: no lock.
class ISkinDynamicObjectsDictionary : public Runtime::IDynamicObjectsDictionary
{
public:
    // The argument of the added and removed events; valid only during the notification.
    class Entry
    {
    public:
        const char* m_Id = nullptr;
        Runtime::IDynamicObject* m_Object = nullptr;
    };
    using CEntryEventProvider = Core::TArgEventProvider<Entry&>;

    // Returns the previous log; null disables the messages.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    virtual Core::IMessageLog* GetMessageLog() const = 0;
    // Notified after an entry was added, and before an entry is detached or unregistered (Clear and
    // destruction tell nobody).
    virtual CEntryEventProvider& GetAddedEventProvider() = 0;
    virtual CEntryEventProvider& GetRemovedEventProvider() = 0;
};

class CDynamicObjectsDictionary : public ISkinDynamicObjectsDictionary
{
public:
    explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
    CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
    CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
    ~CDynamicObjectsDictionary() override;

    void Clear() override;
    bool Register(const char* id, Runtime::IDynamicObject* object, bool owned) override;
    Runtime::IDynamicObject* Detach(const char* id, int* wasOwned) override;
    void Unregister(const char* id) override;
    Runtime::IDynamicObject* Find(const char* id) const override;
    Containers::IIterator<Runtime::IDynamicObject*>* CreateIterator() override;
    Containers::IConstIterator<Runtime::IDynamicObject*>* CreateConstIterator() const override;
    Containers::IConstValueIterator<const char*>* CreateIdIterator() const override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    Core::IMessageLog* GetMessageLog() const override { return m_Log; }
    CEntryEventProvider& GetAddedEventProvider() override { return m_AddedEvent; }
    CEntryEventProvider& GetRemovedEventProvider() override { return m_RemovedEvent; }

    int GetCount() const { return static_cast<int>(m_Entries.size()); }

private:
    using CHolder = Core::TOwnership<Runtime::IDynamicObject>;
    // The holder owns (or borrows) the object; the plain pointer beside it is what iterators hand out.
    class CEntry
    {
    public:
        Runtime::IDynamicObject* m_Object = nullptr;
        std::unique_ptr<CHolder> m_Holder;
    };
    struct CIdHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    using CEntries = std::unordered_map<std::string, CEntry, CIdHash, std::equal_to<>>;

    // Tells the removed-event listeners, then takes the entry out of the map and hands its holder over.
    std::unique_ptr<CHolder> Remove(const char* id);
    void NotifyRemoved(const char* id, Runtime::IDynamicObject* object);

    CEntries m_Entries;
    Core::IMessageLog* m_Log;
    CEntryEventProvider m_AddedEvent;
    CEntryEventProvider m_RemovedEvent;
};

}  // namespace Zephal::SkinEngine
