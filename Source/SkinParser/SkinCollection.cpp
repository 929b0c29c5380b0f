/*
 * Keeps a skin collection's items in step with a stored count. StoreCount clamps the count.
 * UpdateItems then calls ResizeItems until the factory holds that many items. ResizeItems asks the
 * factory how many new items it may build, fires the count-changing event, creates or disconnects
 * and deletes items between BeginResize and EndResize, and then fires the count-changed event.
 * CSkinCollection takes its count from outside. CForEachSkinCollection listens to the collections
 * it follows, takes the smallest of their counts, and disconnects items before a followed
 * collection shrinks.
 */
#include "SkinParser/SkinCollection.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Zephal::SkinEngine {

using Containers::CNamedAttributes;

namespace {

// For example, id "list" and index 2 give "list[2]".
std::string ItemName(const char* id, int index)
{
    return std::string(id) + "[" + std::to_string(index) + "]";
}

}  // namespace

CSkinCollectionBase::CSkinCollectionBase(const char* id, Core::IMessageLog* log) : m_Id(id), m_Log(log)
{
}

CSkinCollectionBase::~CSkinCollectionBase()
{
    // The count is set to 0 so that the factory deletes every item while this object is still
    // whole; with no items the update is skipped.
    if (m_Count != 0) {
        m_Count = 0;
        UpdateItems();
    }
}

void CSkinCollectionBase::SetItemIdName(const char* name)
{
    m_ItemIdName = name != nullptr ? name : "";
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory)
{
    // Resetting deletes any earlier factory; the new one is then filled to the stored count.
    m_ItemFactory.reset(factory);
    UpdateItems();
}

void CSkinCollectionBase::StoreCount(int count)
{
    // For example, 12000 logs a warning and stores 10000. A count of -3 stores 0 without a
    // warning.
    if (count > kMaxItemCount && m_Log != nullptr) {
        const std::string message = std::string(m_Id.GetString()) + ": a collection count of " + std::to_string(count) +
                                    " is above the limit of " + std::to_string(kMaxItemCount) +
                                    "; only that many items are built";
        m_Log->Log(Core::IMessageLog::kWarning, message.c_str(), 0);
    }
    m_Count = std::clamp(count, 0, static_cast<int>(kMaxItemCount));
}

void CSkinCollectionBase::PrepareItemAttributes(CNamedAttributes&, int)
{
}

void CSkinCollectionBase::DisconnectItems(int from, int to)
{
    for (int i = from; i < to; ++i) {
        // A slot may hold no item; it is skipped.
        if (ISkinCollectionItem* item = m_ItemFactory->GetItem(i))
            item->Disconnect();
    }
}

void CSkinCollectionBase::DisconnectItemsAtOnce(int from, int to)
{
    if (from >= to)
        return;
    // As when the count changes: what the items hang from is laid out once after them all, not
    // once for each item that leaves it.
    m_ItemFactory->BeginResize(0);
    // The resize brackets have a delta of 0, so the factory keeps its slots; the items are only
    // disconnected, not deleted.
    DisconnectItems(from, to);
    m_ItemFactory->EndResize(0);
}

void CSkinCollectionBase::Disconnect()
{
    if (m_ItemFactory != nullptr)
        DisconnectItemsAtOnce(0, m_ItemFactory->GetCount());
}

void CSkinCollectionBase::UpdateItems()
{
    // A call made while an update is running returns at once. The loop below re-reads m_Count on
    // each pass, so a count stored by an item's build is applied after the current resize ends.
    if (m_ItemFactory == nullptr || m_Updating)
        return;
    // Items whose builds or removals keep changing the count would never settle: after a bound of
    // passes the count stays at the items there are.
    constexpr int kMaxPasses = 64;
    m_Updating = true;
    int passes = 0;
    while (m_ItemFactory->GetCount() != m_Count) {
        if (++passes > kMaxPasses) {
            if (m_Log != nullptr) {
                const std::string message = std::string(m_Id.GetString()) +
                                            ": the collection's items keep changing its count; it stays at " +
                                            std::to_string(m_ItemFactory->GetCount());
                m_Log->Log(Core::IMessageLog::kWarning, message.c_str(), 0);
            }
            // The stored count is moved to what exists, so the loop condition holds and later
            // updates start from it.
            m_Count = m_ItemFactory->GetCount();
            break;
        }
        ResizeItems();
    }
    m_Updating = false;
}

void CSkinCollectionBase::ResizeItems()
{
    const int oldCount = m_ItemFactory->GetCount();
    // For example, with 2 items, a count of 10 and a grant of 5, m_Count becomes 7. The grant is
    // clamped to 0 through wanted, so a factory cannot raise or lower the count past the request.
    if (m_Count > oldCount) {
        // Past the budget of the window the items belong to, the count stays at what was granted.
        const int wanted = m_Count - oldCount;
        m_Count = oldCount + std::clamp(m_ItemFactory->GrantItems(wanted), 0, wanted);
    }
    const int newCount = m_Count;
    if (oldCount == newCount)
        return;
    // Listeners hear the new count before any item is created or removed.
    m_CountChangingEvent.Notify(newCount);
    m_ItemFactory->BeginResize(newCount - oldCount);
    for (int i = oldCount; i < newCount; ++i) {
        CNamedAttributes variables;
        // Each new item gets its id variable first, and the hook may then add more variables.
        variables.SetValue(m_ItemIdName.GetString(), ItemName(m_Id.GetString(), i).c_str());
        PrepareItemAttributes(variables, i);
        m_ItemFactory->CreateItem(i, variables);
    }
    if (newCount < oldCount) {
        // Leaving items are disconnected before any of them is deleted, so none is deleted while
        // still hooked to another.
        DisconnectItems(newCount, oldCount);
        if (oldCount > m_Count) {
            for (int i = newCount; i < oldCount; ++i)
                m_ItemFactory->DeleteItem(i);
        }
    }
    m_ItemFactory->EndResize(newCount - oldCount);
    m_CountChangedEvent.Notify();
}

void CSkinCollection::SetCount(int count)
{
    const int stored = GetCount();
    StoreCount(count);
    if (GetCount() != stored)
        UpdateItems();
}

CForEachSkinCollection::CForEachSkinCollection(const char* id, Core::IMessageLog* log) : CSkinCollectionBase(id, log)
{
}

CForEachSkinCollection::~CForEachSkinCollection()
{
    Disconnect();
}

int CForEachSkinCollection::ComputeCount() const
{
    // With no followed collection the count is 0, not INT_MAX.
    if (m_Followed.empty())
        return 0;
    int smallest = INT_MAX;
    for (const CFollowed& followed : m_Followed)
        smallest = std::min(smallest, followed.m_Collection->GetCount());
    // For example, counts 4 and 7 give 4. A smallest count of 0 or less gives 0.
    return smallest < 1 ? 0 : smallest;
}

void CForEachSkinCollection::AddCollection(const char* id, DataModel::IConstCollection& collection)
{
    m_Followed.push_back(CFollowed{Core::CCharString(id), &collection});
    // Both listeners are registered before the first recount, so any change from now on reaches
    // this collection.
    collection.GetCountChangedEventProvider().AddListener(&m_RecountListener);
    collection.GetCountChangingEventProvider().AddListener(&m_CountChangingListener);
    Recount();
}

void CForEachSkinCollection::OnFollowedCountChanging(int count)
{
    // For example, when a followed collection goes from 5 to 3, items 3 and 4 are disconnected
    // now; Recount deletes them after the change. A negative count disconnects from 0.
    if (GetItemFactory() != nullptr && GetCount() > count)
        DisconnectItemsAtOnce(std::max(count, 0), GetCount());
}

void CForEachSkinCollection::Recount()
{
    const int stored = GetCount();
    // Only a change of the computed count triggers an update.
    StoreCount(ComputeCount());
    if (GetCount() != stored)
        UpdateItems();
}

void CForEachSkinCollection::PrepareItemAttributes(CNamedAttributes& variables, int index)
{
    for (const CFollowed& followed : m_Followed) {
        // For example, followed id "rows" and the default item id name give the variable
        // "rows_item_id" with the value "rows[2]" for item 2.
        const std::string name = std::string(followed.m_Id.GetString()) + "_" + GetItemIdName();
        variables.SetValue(name.c_str(), ItemName(followed.m_Id.GetString(), index).c_str());
    }
}

void CForEachSkinCollection::Disconnect()
{
    // Items are disconnected first, while the followed collections are still listened to. The
    // listeners are then removed, so no event reaches this object after it is destroyed.
    CSkinCollectionBase::Disconnect();
    for (const CFollowed& followed : m_Followed) {
        followed.m_Collection->GetCountChangedEventProvider().RemoveListener(&m_RecountListener);
        followed.m_Collection->GetCountChangingEventProvider().RemoveListener(&m_CountChangingListener);
    }
    m_Followed.clear();
}

}  // namespace Zephal::SkinEngine
