/*
 * Gives each item of a MODEL collection a model of its own whose objects are also listed in the
 * dictionary of the model the collection belongs to. BuildItem reads an item by running a model
 * factory over the item model, with that model as parent, through MODEL start, the replayed body
 * and MODEL end; the end step registers the item's objects in the parent. Disconnect, also run by
 * the destructor, takes back only the parent entries that still point at the item's own objects.
 */
#include "SkinModel/SkinModelCollectionItem.h"

#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/SkinCollection.h"
#include "SkinParser/SkinParser.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parent) : m_Parent(parent), m_Model(parent, nullptr)
{
}

CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
    // Runs on destruction so the parent's dictionary stops listing objects of m_Model, which is
    // destroyed with this item.
    Disconnect();
}

void CSkinModelCollectionItem::Disconnect()
{
    UnregisterItemObjects(m_Model, m_Parent);
    m_Model.DisconnectAll();
}

void UnregisterItemObjects(ISkinModel& item, ISkinModel& parent)
{
    std::vector<std::string> ids;
    ISkinDynamicObjectsDictionary& own = item.GetObjects();
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> names(own.CreateIdIterator());
    const std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> entries(own.CreateIterator());
    // Both iterators walk the item's dictionary in step, pairing each id with its object. Only an
    // id that the parent maps to that same object is collected, and the collected ids are
    // unregistered only after the walk ends.
    for (names->First(), entries->First(); !names->IsDone() && !entries->IsDone(); names->Next(), entries->Next())
        if (parent.GetObjects().Find(names->GetValue()) == entries->GetCurrent())
            ids.emplace_back(names->GetValue());
    for (const std::string& id : ids)
        parent.Unregister(id.c_str());
}

ISkinCollectionItem* CSkinModelItemBuilder::BuildItem(int, CSkinParser& parser, Core::IMessageLog& log,
                                                      const std::function<void()>& replayBody)
{
    // The caller receives the new item as a raw pointer.
    auto* item = new CSkinModelCollectionItem(m_Top);
    CSkinModelFactory factory(&log, &parser, &item->GetModel(), &m_Top);
    const Containers::CNamedAttributes none;
    // Empty attributes set no refresh times and give the model a null name. Because the factory
    // has a parent, OnModelElementEnd registers the item's objects in m_Top.
    factory.OnModelElement(none);
    replayBody();
    factory.OnModelElementEnd();
    return item;
}

}  // namespace Zephal::SkinEngine
