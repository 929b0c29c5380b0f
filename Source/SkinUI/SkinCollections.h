#pragma once

#include "SkinParser/SkinCollectionItemFactory.h"
#include "SkinUI/SkinData.h"
#include "SkinUI/SkinLoadBudget.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <functional>
#include <memory>
#include <vector>

namespace Zephal::SkinEngine {

// One item of a widget collection: a skin data of its own under the skin UI the collection's items
// hang from, whose model looks identifiers up in that skin UI's model. While the enclosing build
// has not run, the item passes its open commands on to the enclosing list and remembers them, so
// that an item deleted before that build leaves none behind. Main thread.
class CSkinUICollectionItem : public ISkinCollectionItem, public ISkinWidgetOpenList
{
public:
    // enclosingList: where the item's open commands wait, or null when the item opens its own.
    CSkinUICollectionItem(ISkinUI& parent, ISkinWidgetOpenList* enclosingList);
    CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
    CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;
    ~CSkinUICollectionItem() override;

    CGUISkinData& GetSkinData() { return m_SkinData; }
    // What the item holds of its window's budget: itself and the REPEAT copies and widgets of its build.
    void SetCharge(const CSkinLoadBudget::CItemCharge& charge) { m_Charge = charge; }
    const CSkinLoadBudget::CItemCharge& GetCharge() const { return m_Charge; }
    // The list for the item's handler: the item itself, or null for the handler's own list.
    ISkinWidgetOpenList* GetOpenList() { return m_EnclosingList != nullptr ? this : nullptr; }
    void Add(GUI::IChildCreate* key, Core::ICommand* command) override;
    void Remove(GUI::IChildCreate* key) override;
    // Deletes, unrun, the item's commands still waiting in the enclosing list.
    void RemovePendingOpens();
    // Takes the item's objects out of the parent model and clears its skin data (which takes the
    // 3-D objects the item added to a scene outside it out again), before its model goes.
    void Disconnect() override;

private:
    ISkinUI& m_Parent;
    ISkinWidgetOpenList* m_EnclosingList;
    std::vector<GUI::IChildCreate*> m_PendingKeys;
    CSkinLoadBudget::CItemCharge m_Charge;
    CGUISkinData m_SkinData;
};

// Builds the items of one COLLECTION or FOREACH of a skin: each item's body is replayed by a handler
// that starts where the previous item ended. The handler is built and registered once, for the
// parser the factory keeps, and pointed at each new item; an item built inside another's build gets
// one of its own. Main thread.
class CSkinUIItemBuilder : public ISkinItemBuilder
{
public:
    using CHandlerState = CSkinUIElementsHandler::CHandlerState;
    using CLanguage = std::function<void(CSkinUIElementsHandler&)>;

    // skinUI: the skin UI the items hang from; firstState: where the first item starts; openList:
    // where items built before the enclosing build put their open commands (null: their own);
    // addedElements: gives each item's handler the elements added to the enclosing one.
    CSkinUIItemBuilder(ISkinUI& skinUI, GUI::CResourcesManager* resources, const CHandlerState& firstState,
                       ISkinWidgetOpenList* openList, CLanguage addedElements);
    ~CSkinUIItemBuilder() override;

    void SetParentHandler(ISkinWidgetOpenList* openList) { m_OpenList = openList; }
    // The flag becomes true when the builder is destroyed (null: none).
    void WatchDestruction(bool* destroyed) { m_Destroyed = destroyed; }

    ISkinCollectionItem* BuildItem(int index, CSkinParser& parser, Core::IMessageLog& log,
                                   const std::function<void()>& replayBody) override;
    // The first state's group is laid out once, after the change: it is switched off meanwhile and
    // then back to its activity from before.
    void BeginResize(int delta) override;
    void EndResize(int delta) override;
    void ReleaseItem(int index, ISkinCollectionItem& item) override;
    // Asks the window's budget of repeated items.
    int GrantItems(int wanted) override;

private:
    ISkinUI& m_SkinUI;
    GUI::CResourcesManager* m_Resources;
    ISkinWidgetOpenList* m_OpenList;
    CLanguage m_AddedElements;
    std::unique_ptr<CSkinUIElementsHandler> m_KeptHandler;
    const CSkinParser* m_KeptParser = nullptr;
    const Core::IMessageLog* m_KeptLog = nullptr;
    bool m_Building = false;
    // The start state of each item, then the end state of the last one.
    std::vector<CHandlerState> m_States;
    bool m_GroupWasActive = false;
    bool* m_Destroyed = nullptr;
};

// The item factory of a skin's COLLECTION or FOREACH, which the enclosing build points at the
// items' own open lists.
class CSkinUIItemFactory : public CSkinUICollectionItemFactory
{
public:
    CSkinUIItemFactory(CSkinUIItemBuilder* builder, IParsedTemplate* body, CSkinParser& parser)
        : CSkinUICollectionItemFactory(builder, body, parser), m_Builder(builder)
    {
    }
    void SetParentHandler(ISkinWidgetOpenList* openList) { m_Builder->SetParentHandler(openList); }

private:
    CSkinUIItemBuilder* m_Builder;
};

// The build step's last part: the factories the handler recorded open their later items through
// the items' own lists; the record is emptied.
void ReleaseItemFactories(CSkinUIElementsHandler& handler);

}  // namespace Zephal::SkinEngine
