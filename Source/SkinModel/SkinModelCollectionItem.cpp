#include "SkinModel/SkinModelCollectionItem.h"

#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/SkinCollection.h"
#include "SkinParser/SkinParser.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parent)
    : m_Parent(parent), m_Model(parent.GetTimerProvider(), parent.GetModelThreadInvoker(), nullptr)
{
}

CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
    Disconnect();
}

void CSkinModelCollectionItem::Disconnect()
{
    RemoveExposedObjects();
    m_Model.DisconnectAll();
}

// Only the entries that are this item's own leave the parent: an id the parent already held before
// the item was built stays the parent's.
void CSkinModelCollectionItem::RemoveExposedObjects()
{
    std::vector<std::string> ids;
    ISkinDynamicObjectsDictionary& own = m_Model.GetObjects();
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> names(own.CreateIdIterator());
    const std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> entries(own.CreateIterator());
    for (names->First(), entries->First(); !names->IsDone() && !entries->IsDone(); names->Next(), entries->Next())
        if (m_Parent.GetObjects().Find(names->GetValue()) == entries->GetCurrent())
            ids.emplace_back(names->GetValue());
    for (const std::string& id : ids)
        m_Parent.Unregister(id.c_str());
}

ISkinCollectionItem* CSkinModelItemBuilder::BuildItem(int, CSkinParser& parser, Core::IMessageLog& log,
                                                      const std::function<void()>& replayBody)
{
    auto* item = new CSkinModelCollectionItem(m_Top);
    CSkinModelFactory factory(&log, &parser, &item->GetModel(), &m_Top);
    const Containers::CNamedAttributes none;
    factory.OnModelElement(none);
    replayBody();
    factory.OnModelElementEnd();
    return item;
}

}  // namespace Zephal::SkinEngine
