// COLLECTION and FOREACH in a skin: each item's body builds widgets and layout cells in place, as if
// the bodies had been written one after the other where the element stands.
#include "SkinUI/SkinCollections.h"

#include "GUI/LayoutGroup.h"
#include "GUI/LayoutOptions.h"
#include "GUI/LayoutTable.h"
#include "SkinModel/SkinModelCollectionItem.h"
#include "SkinParser/SkinCollection.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinSurfaces.h"
#include "SkinUI/SkinUIFactory.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace Zephal::SkinEngine {

// --- Items ---------------------------------------------------------------------------------------------

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& parent, ISkinWidgetOpenList* enclosingList)
    : m_Parent(parent), m_EnclosingList(enclosingList), m_SkinData(parent.GetSkinModel(), nullptr)
{
    if (auto* data = dynamic_cast<CGUISkinData*>(&parent))
        data->AddItemData(m_SkinData);
}

CSkinUICollectionItem::~CSkinUICollectionItem()
{
    Disconnect();
    if (CGUISkinData* data = m_SkinData.GetParentData())
        data->RemoveItemData(m_SkinData);
}

void CSkinUICollectionItem::Add(GUI::IChildCreate* key, Core::ICommand* command)
{
    if (m_EnclosingList == nullptr) {
        delete command;
        return;
    }
    m_PendingKeys.push_back(key);
    m_EnclosingList->Add(key, command);
}

void CSkinUICollectionItem::Remove(GUI::IChildCreate* key)
{
    const auto found = std::find(m_PendingKeys.begin(), m_PendingKeys.end(), key);
    if (found == m_PendingKeys.end())
        return;
    m_PendingKeys.erase(found);
    m_EnclosingList->Remove(key);
}

void CSkinUICollectionItem::RemovePendingOpens()
{
    std::vector<GUI::IChildCreate*> keys;
    keys.swap(m_PendingKeys);
    for (GUI::IChildCreate* key : keys)
        m_EnclosingList->Remove(key);
}

void CSkinUICollectionItem::Disconnect()
{
    UnregisterItemObjects(m_SkinData.GetSkinModel(), m_Parent.GetSkinModel());
    m_SkinData.Clear();
}

// --- Builder -------------------------------------------------------------------------------------------

CSkinUIItemBuilder::CSkinUIItemBuilder(ISkinUI& skinUI, GUI::CResourcesManager* resources,
                                       const CHandlerState& firstState, ISkinWidgetOpenList* openList,
                                       CLanguage addedElements)
    : m_SkinUI(skinUI), m_Resources(resources), m_OpenList(openList),
      m_AddedElements(std::move(addedElements)), m_States{firstState}
{
}

CSkinUIItemBuilder::~CSkinUIItemBuilder()
{
    if (m_Destroyed != nullptr)
        *m_Destroyed = true;
}

ISkinCollectionItem* CSkinUIItemBuilder::BuildItem(int index, CSkinParser& parser, Core::IMessageLog& log,
                                                   const std::function<void()>& replayBody)
{
    const auto slot = static_cast<size_t>(std::max(index, 0));
    if (m_States.size() < slot + 1)
        m_States.resize(slot + 1);
    auto item = std::make_unique<CSkinUICollectionItem>(m_SkinUI, m_OpenList);
    const bool reuse = !m_Building && m_KeptHandler != nullptr && m_KeptParser == &parser && m_KeptLog == &log;
    std::unique_ptr<CSkinUIElementsHandler> own;
    if (reuse) {
        m_KeptHandler->SetSkinUI(&item->GetSkinData());
    } else {
        own = std::make_unique<CSkinUIElementsHandler>(&log, &parser, &item->GetSkinData(), m_Resources, &m_SkinUI);
        if (m_AddedElements)
            m_AddedElements(*own);
    }
    CSkinUIElementsHandler& handler = reuse ? *m_KeptHandler : *own;
    const bool outer = !m_Building;
    m_Building = true;
    handler.SetWidgetOpenList(item->GetOpenList());
    handler.SetHandlerState(m_States[slot]);
    handler.SetBuildFlag(false);
    const Containers::CNamedAttributes none;
    // The REPEAT copies and widgets of the item's build are the item's, given back with it.
    CSkinLoadBudget& budget = m_SkinUI.GetLoadBudget();
    CSkinLoadBudget::CItemCharge charge;
    CSkinLoadBudget::CItemCharge* const outerCharge = budget.SetItemCharge(&charge);
    handler.BeginItemModel(none);
    replayBody();
    CSkinUIFactory::BuildWidgets(handler);
    budget.SetItemCharge(outerCharge);
    ++charge.repeats;
    item->SetCharge(charge);
    if (slot + 1 < m_States.size())
        m_States[slot + 1] = handler.ReadEndState();
    // What a handler of the item's own would have deleted with itself goes now.
    handler.Reset();
    m_Building = !outer;
    if (outer && own != nullptr) {
        m_KeptHandler = std::move(own);
        m_KeptParser = &parser;
        m_KeptLog = &log;
    }
    return item.release();
}

void CSkinUIItemBuilder::BeginResize(int delta)
{
    if (Layout::IGroupLayoutCell* group = m_States.front().group) {
        m_GroupWasActive = group->IsActive();
        group->SetActive(false);
    }
    if (delta > 0)
        m_States.resize(m_States.size() + static_cast<size_t>(delta));
}

void CSkinUIItemBuilder::EndResize(int delta)
{
    // The start state of the first removed item is where later additions continue.
    if (delta < 0)
        m_States.resize(std::max<size_t>(1, m_States.size() - std::min(m_States.size(), static_cast<size_t>(-delta))));
    if (Layout::IGroupLayoutCell* group = m_States.front().group)
        group->SetActive(m_GroupWasActive);
    // The items of a loaded skin, laid out, count their surfaces in the window's budget.
    if (auto* data = dynamic_cast<CGUISkinData*>(&m_SkinUI))
        RechargeWindowSurfaces(*data);
}

void CSkinUIItemBuilder::ReleaseItem(int, ISkinCollectionItem& item)
{
    auto* own = dynamic_cast<CSkinUICollectionItem*>(&item);
    if (own == nullptr)
        return;
    if (m_OpenList != nullptr)
        own->RemovePendingOpens();
    own->Disconnect();
    m_SkinUI.GetLoadBudget().Return(own->GetCharge());
}

int CSkinUIItemBuilder::GrantItems(int wanted)
{
    return m_SkinUI.GetLoadBudget().GrantItems(wanted);
}

void ReleaseItemFactories(CSkinUIElementsHandler& handler)
{
    for (CSkinUICollectionItemFactory* factory : handler.TakeItemFactories()) {
        if (auto* own = dynamic_cast<CSkinUIItemFactory*>(factory))
            own->SetParentHandler(nullptr);
    }
}

// --- Element handlers ----------------------------------------------------------------------------------

namespace {

// An empty cell that is never displayed, standing where a collection element stands in its group:
// the items go right after it, whatever was inserted around it meanwhile (another collection's items
// built before them, cells of items since deleted). Tables keep the row they were at instead.
Layout::ILayoutCell* PlaceItemsMark(CSkinUIElementsHandler& handler, Layout::IGroupLayoutCell* group)
{
    if (group == nullptr || dynamic_cast<Layout::CTableLayoutCell*>(group) != nullptr)
        return nullptr;
    auto* mark = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
    mark->SetDisplay(false);
    if (group->AddCell(mark, Layout::CLayoutOptions(), true) == nullptr) {
        delete mark;
        return nullptr;
    }
    // Cells of the root group are detached and deleted with the skin UI, as the elements' own are.
    if (group == handler.GetHandlerState().group)
        handler.GetSkinUI()->AddLayoutGroup(mark);
    return mark;
}

}  // namespace

bool CSkinUIElementsHandler::OnCollectionElement(const Attributes& attributes)
{
    // The collection keeps at most its limit of items; a larger count is said so here, where the
    // skin's file and element are known.
    if (attributes.GetValue("count") != nullptr)
        ReadIntAttribute(attributes, "count", 0, INT_MIN, CSkinCollectionBase::kMaxItemCount);
    return m_ModelFactory.OnCollectionElement(attributes);
}

bool CSkinUIElementsHandler::OnForEachElement(const Attributes& attributes)
{
    return m_ModelFactory.OnForEachElement(attributes);
}

bool CSkinUIElementsHandler::OnCollectionElementEnd()
{
    return CloseCollectionElement(false);
}

bool CSkinUIElementsHandler::OnForEachElementEnd()
{
    return CloseCollectionElement(true);
}

bool CSkinUIElementsHandler::CloseCollectionElement(bool forEach)
{
    Containers::CNamedAttributes* variables = nullptr;
    IParsedTemplate* body = m_Parser->StopRecording(&variables);
    delete variables;
    if (body == nullptr)
        return true;
    // Items of an item hang from the skin UI that item hangs from.
    ISkinUI& owner = m_ParentSkinUI != nullptr ? *m_ParentSkinUI : *m_SkinUI;
    CHandlerState state = GetCurrentHandlerState();
    if (Layout::ILayoutCell* mark = PlaceItemsMark(*this, state.group))
        state.groupInsertionPoint = mark;
    auto* builder = new CSkinUIItemBuilder(owner, m_Resources, state, m_CurrentOpenList, CopyAddedElements());
    auto* factory = new CSkinUIItemFactory(builder, body, *m_Parser);
    // Without a collection to receive it (its open handler failed) the factory is deleted at once.
    bool deleted = false;
    builder->WatchDestruction(&deleted);
    if (forEach)
        m_ModelFactory.SetForEachItemFactory(factory);
    else
        m_ModelFactory.SetCollectionItemFactory(factory);
    if (!deleted) {
        builder->WatchDestruction(nullptr);
        RecordItemFactory(factory);
    }
    return true;
}

bool CSkinUIElementsHandler::BeginItemModel(const Attributes& attributes)
{
    const bool opened = m_ModelFactory.OnModelElement(attributes);
    if (m_ParentSkinUI != nullptr)
        m_SkinUI->SetRefreshPriority(m_ParentSkinUI->GetRefreshPriority());
    return opened;
}

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::ReadEndState() const
{
    CHandlerState state(m_RootState);
    state.lastClosed = m_LastClosed;
    if (state.group != nullptr)
        state.groupInsertionPoint = state.group->GetInsertAfter();
    if (state.table != nullptr)
        state.tableRow = state.table->GetCurrentRow();
    return state;
}

std::function<void(CSkinUIElementsHandler&)> CSkinUIElementsHandler::CopyAddedElements() const
{
    return [elements = m_AddedElements](CSkinUIElementsHandler& handler) {
        for (const CAddedElement& element : elements)
            handler.AddElement(element.name.c_str(), element.open, element.close);
    };
}

}  // namespace Zephal::SkinEngine
