// COLLECTION and FOREACH: a recorded body built once per item.
#include "Core/AttributeReaders.h"
#include "Core/CharStringTokenizer.h"
#include "SkinModel/AttributeTexts.h"
#include "SkinModel/ControlSubParameters.h"
#include "SkinModel/SkinModelCollectionItem.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/ConnectCommand.h"
#include "SkinParser/SkinCollection.h"
#include "SkinParser/SkinParser.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace Zephal::SkinEngine {

using Containers::GetIntAttribute;
using Core::IMessageLog;

namespace {

// The collection-count command of the link pass; its result is not used.
class CSetCountCommand : public Core::TIReturnCommand<bool>
{
public:
    // Keeps a reference to the collection, so the collection has to outlive the count queue. The
    // count it stores was already brought into range by OnCollectionElement.
    CSetCountCommand(Containers::ICount& collection, int count) : m_Collection(collection), m_Count(count) {}
    bool Execute() override
    {
        // Runs in the link pass, not at the element. The collection gets its item factory only at
        // the element's end, so the count waits until then.
        m_Collection.SetCount(m_Count);
        return true;
    }

private:
    Containers::ICount& m_Collection;
    int m_Count;
};

}  // namespace

// --- Pre-parse pass: one replay with patterns -----------------------------------------------------

bool CSkinModelFactory::OnPreCollectionElement(const Attributes& attributes)
{
    // The element's attributes are copied because the recording holds them until the end handler.
    // ReplayWithPatterns gets them back from StopRecording and deletes them.
    m_Parser->StartRecording(new Containers::CNamedAttributes(attributes));
    return true;
}

bool CSkinModelFactory::OnPreForEachElement(const Attributes& attributes)
{
    // FOREACH records its body the same way. The pattern replay reads "collection_id" only when it
    // is present, so one replay serves both elements.
    return OnPreCollectionElement(attributes);
}

// The item variable reads "<id>[*]" (and, for each followed collection c, "c_<item name>" reads
// "c[*]"), so identifiers built from them become patterns covering every future item.
bool CSkinModelFactory::ReplayWithPatterns()
{
    Containers::CNamedAttributes* element = nullptr;
    // StopRecording hands back the body and the attributes given to StartRecording. Both are owned
    // here and freed on every return.
    std::unique_ptr<IParsedTemplate> body(m_Parser->StopRecording(&element));
    const std::unique_ptr<Containers::CNamedAttributes> attributes(element);
    // With nothing recorded there is nothing to replay, and that still counts as success.
    if (body == nullptr || attributes == nullptr)
        return true;
    const char* itemName = attributes->GetValue("item_name");
    const Core::CCharString item(itemName != nullptr ? itemName : "item_id");
    Containers::CNamedAttributes variables;
    // With id "tracks" and no "item_name", the variable item_id reads "tracks[*]".
    Core::CCharString pattern(attributes->GetValue("id"));
    pattern.Append("[*]");
    variables.SetValue(item.GetString(), pattern.GetString());
    // With the default item name and "collection_id" listing a and b, a_item_id reads "a[*]" and
    // b_item_id reads "b[*]".
    ForEachListItem(attributes->GetValue("collection_id"), [&](const char* source) {
        Core::CCharString name(source);
        name.Append("_");
        name.AppendString(item);
        Core::CCharString value(source);
        value.Append("[*]");
        variables.SetValue(name.GetString(), value.GetString());
    });
    // Only the requests made while replaying the body matter in the pre-parse pass, so the created
    // instance is deleted at once.
    delete body->CreateInstance(variables, *m_Parser);
    return true;
}

bool CSkinModelFactory::OnPreCollectionElementEnd()
{
    return ReplayWithPatterns();
}

bool CSkinModelFactory::OnPreForEachElementEnd()
{
    return ReplayWithPatterns();
}

// --- Parse pass ---------------------------------------------------------------------------------------

bool CSkinModelFactory::OnCollectionElement(const Attributes& attributes)
{
    // Recording starts before any check, so the end handler finds a recording to stop even when
    // this element fails. No attributes are kept: the parse pass does not need them back.
    m_Parser->StartRecording(nullptr);
    const char* id = attributes.GetValue("id");
    // Only a missing id fails. An empty id is accepted and simply not registered.
    if (id == nullptr) {
        Log(IMessageLog::kError, "Cannot create collection, id field is empty.");
        return false;
    }
    // The collection outlives the factory and its log: it gets none.
    auto* collection = new CSkinCollection(id, nullptr);
    // Only one of the two current pointers is set, so the end handler gives the body to this
    // collection alone.
    m_CurrentCollection = collection;
    m_CurrentForEach = nullptr;
    if (const char* itemName = attributes.GetValue("item_name"))
        collection->SetItemIdName(itemName);
    // An unnamed collection cannot be registered by id, so the model takes it through Adopt
    // instead.
    if (*id != '\0')
        m_Model->RegisterCollection(id, static_cast<DataModel::ICollection*>(collection), 1);
    else
        m_Model->Adopt(new CoreUtilities::TDestroyAdapter<CSkinCollection>(collection));

    // A count outside [min_count, max_count] is brought inside, max_count winning; a collection
    // never gets a negative count.
    const int min = GetIntAttribute(attributes, "min_count", 0);
    const int max = GetIntAttribute(attributes, "max_count", INT_MAX);
    // With min 2, max 5 and count 8 the result is 5. With min 4, max 3 and count 0 it is 3, since
    // max wins. With min -3 and count -5 it is 0.
    const int count = std::max(0, std::min(std::max(GetIntAttribute(attributes, "count", 0), min), max));
    // An unnamed collection has no count to publish, which counts as success.
    const bool published =
        *id == '\0' ||
        PublishCollectionCount(*m_Model, id, *collection, collection->GetCountChangedEventProvider(), min, max, count);
    // Persistence is read even when publishing failed.
    ReadPersistenceAttributes(id, attributes);
    m_CollectionCountQueue.Append(new CSetCountCommand(*collection, count));
    // False only when publishing failed. The collection and its queued count remain either way.
    return published;
}

bool CSkinModelFactory::OnForEachElement(const Attributes& attributes)
{
    m_Parser->StartRecording(nullptr);
    const char* sources = attributes.GetValue("collection_id");
    // Unlike COLLECTION, a missing "collection_id" fails, while a missing id is allowed and
    // becomes "".
    if (sources == nullptr) {
        Log(IMessageLog::kError, "Cannot create \"foreach\" collection, collection_id field is empty.");
        return false;
    }
    const char* id = attributes.GetValue("id");
    auto* collection = new CForEachSkinCollection(id != nullptr ? id : "", nullptr);
    m_CurrentForEach = collection;
    m_CurrentCollection = nullptr;
    if (const char* itemName = attributes.GetValue("item_name"))
        collection->SetItemIdName(itemName);
    const bool named = id != nullptr && *id != '\0';
    // Only a named FOREACH is registered, as a read-only collection. An unnamed one is still
    // handed to the model as a disconnectable.
    if (named)
        m_Model->RegisterCollection(id, static_cast<DataModel::IConstCollection*>(collection), 1);
    else
        m_Model->AddDisconnectable(static_cast<Core::IDisconnect*>(collection), 1);
    const bool published =
        !named || PublishForEachCount(*m_Model, id, *collection, collection->GetCountChangedEventProvider());
    // Each listed source collection is looked up by identifier in the pre-link queue, through the
    // lookup dictionary, and added with AddCollection.
    ForEachListItem(sources, [&](const char* source) {
        m_PreLinkQueue.Append(new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
            m_LookupDictionary, collection, &CForEachSkinCollection::AddCollection, source));
    });
    return published;
}

ISkinCollectionItemFactory* CSkinModelFactory::TakeRecordedBody()
{
    Containers::CNamedAttributes* variables = nullptr;
    // The parse pass started recording with no attributes, so whatever comes back is discarded.
    IParsedTemplate* body = m_Parser->StopRecording(&variables);
    delete variables;
    if (body == nullptr)
        return nullptr;
    // The item builder targets the top model, so each item's objects join the parent model's
    // dictionary when a parent is set.
    return new CSkinModelCollectionItemFactory(new CSkinModelItemBuilder(GetTopModel()), body, *m_Parser);
}

bool CSkinModelFactory::OnCollectionElementEnd()
{
    if (ISkinCollectionItemFactory* items = TakeRecordedBody())
        SetCollectionItemFactory(items);
    return true;
}

bool CSkinModelFactory::OnForEachElementEnd()
{
    if (ISkinCollectionItemFactory* items = TakeRecordedBody())
        SetForEachItemFactory(items);
    return true;
}

bool CSkinModelFactory::SetCollectionItemFactory(ISkinCollectionItemFactory* factory)
{
    // With no collection open (its element failed, or the body was already given), the factory is
    // deleted. Ownership is taken in every case.
    if (m_CurrentCollection == nullptr) {
        delete factory;
        return true;
    }
    CSkinCollection* collection = m_CurrentCollection;
    // Cleared first, so a second body cannot attach to the same collection.
    m_CurrentCollection = nullptr;
    collection->SetItemFactory(factory);
    return true;
}

bool CSkinModelFactory::SetForEachItemFactory(ISkinCollectionItemFactory* factory)
{
    if (m_CurrentForEach == nullptr) {
        delete factory;
        return true;
    }
    CForEachSkinCollection* collection = m_CurrentForEach;
    // Cleared before handing over, as for COLLECTION.
    m_CurrentForEach = nullptr;
    collection->SetItemFactory(factory);
    return true;
}

}  // namespace Zephal::SkinEngine
