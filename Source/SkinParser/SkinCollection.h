#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/MessageLog.h"
#include "Core/NamedAttributes.h"
#include "SkinParser/CollectionInterfaces.h"

#include <memory>
#include <vector>

namespace Zephal::SkinEngine {

// One built item of a skin collection. Disconnect cuts it from everything outside it.
class ISkinCollectionItem : public virtual Core::IDisconnect
{
};

// Builds, keeps and deletes the items of one collection, one slot per index.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount
{
public:
    // How many of wanted new items may be built (all, unless a budget says otherwise).
    virtual int GrantItems(int wanted) { return wanted; }
    virtual void BeginResize(int delta) = 0;
    virtual void CreateItem(int index, Containers::CNamedAttributes& variables) = 0;
    virtual void DeleteItem(int index) = 0;
    virtual ISkinCollectionItem* GetItem(int index) = 0;
    virtual void EndResize(int delta) = 0;
};

// A collection of items built from one recorded body, as many as its count says. Each item gets a
// variable (named "item_id" unless set otherwise) holding the collection id with "[index]".
// Everything runs on the thread that owns the skin or model: no lock; listeners of its two events
// are called synchronously inside UpdateItems.
class CSkinCollectionBase : public virtual DataModel::IConstCollection
{
public:
    // The most items a collection builds, whatever count it is given.
    static constexpr int kMaxItemCount = 10000;

    // The log (may be null) receives the warning about a capped count.
    explicit CSkinCollectionBase(const char* id, Core::IMessageLog* log = nullptr);
    CSkinCollectionBase(const CSkinCollectionBase&) = delete;
    CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;
    ~CSkinCollectionBase() override;

    int GetCount() const override { return m_Count; }
    Core::TArgEventProvider<int>& GetCountChangingEventProvider() override { return m_CountChangingEvent; }
    Core::CEventProvider& GetCountChangedEventProvider() override { return m_CountChangedEvent; }
    // Disconnects every item, in index order.
    void Disconnect() override;

    void SetItemIdName(const char* name);
    // Takes the factory and builds the items of the current count.
    void SetItemFactory(ISkinCollectionItemFactory* factory);
    // Creates or removes items until there are as many as the count. A count set while items are
    // being created or removed (by an item's own build) is applied once that change is complete,
    // so that no item is built inside another's build.
    void UpdateItems();

    const char* GetId() const { return m_Id.GetString(); }
    const char* GetItemIdName() const { return m_ItemIdName.GetString(); }

protected:
    // A hook run before each item is created, to add variables.
    virtual void PrepareItemAttributes(Containers::CNamedAttributes& variables, int index);
    // Stores a count, negative counts as 0 and counts above the limit capped with a warning.
    void StoreCount(int count);
    void DisconnectItems(int from, int to);
    // The same inside one resize of no items (outside UpdateItems, which has its own).
    void DisconnectItemsAtOnce(int from, int to);
    ISkinCollectionItemFactory* GetItemFactory() const { return m_ItemFactory.get(); }

private:
    // One change of the number of items, from the factory's count to the stored count.
    void ResizeItems();

    int m_Count = 0;
    bool m_Updating = false;
    Core::CCharString m_Id;
    Core::CCharString m_ItemIdName{"item_id"};
    std::unique_ptr<ISkinCollectionItemFactory> m_ItemFactory;
    Core::TArgEventProvider<int> m_CountChangingEvent;
    Core::CEventProvider m_CountChangedEvent;
    Core::IMessageLog* m_Log;
};

// COLLECTION: the count is set from outside (its count parameter, a restored state).
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
    using CSkinCollectionBase::CSkinCollectionBase;

    int GetCount() const override { return CSkinCollectionBase::GetCount(); }
    Core::TArgEventProvider<int>& GetCountChangingEventProvider() override
    {
        return CSkinCollectionBase::GetCountChangingEventProvider();
    }
    Core::CEventProvider& GetCountChangedEventProvider() override
    {
        return CSkinCollectionBase::GetCountChangedEventProvider();
    }
    void Disconnect() override { CSkinCollectionBase::Disconnect(); }
    // Nothing when unchanged; otherwise stores the count and updates the items.
    void SetCount(int count) override;
};

// FOREACH: as many items as the smallest of the collections it follows (0 without any).
class CForEachSkinCollection : public CSkinCollectionBase
{
public:
    explicit CForEachSkinCollection(const char* id, Core::IMessageLog* log = nullptr);
    ~CForEachSkinCollection() override;

    // Follows one more collection (which must stay alive until Disconnect).
    void AddCollection(const char* id, DataModel::IConstCollection& collection);
    // Disconnects the items and stops following every collection.
    void Disconnect() override;

    // Run before a followed collection changes its count to count: items that will lose their
    // counterpart are disconnected before it deletes its own.
    void OnFollowedCountChanging(int count);
    // Run after a followed collection changed its count.
    void Recount();

protected:
    void PrepareItemAttributes(Containers::CNamedAttributes& variables, int index) override;

private:
    class CFollowed
    {
    public:
        Core::CCharString m_Id;
        DataModel::IConstCollection* m_Collection;
    };

    int ComputeCount() const;

    std::vector<CFollowed> m_Followed;
    Core::TArgCommand<CForEachSkinCollection, int> m_CountChangingListener{
        this, &CForEachSkinCollection::OnFollowedCountChanging};
    Core::TCommand<CForEachSkinCollection> m_RecountListener{this, &CForEachSkinCollection::Recount};
};

}  // namespace Zephal::SkinEngine
