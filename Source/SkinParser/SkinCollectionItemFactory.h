#pragma once

#include "Core/MemDataObject.h"
#include "Core/MemMessageLog.h"
#include "Core/MessageLog.h"
#include "SkinParser/ParsedTemplate.h"
#include "SkinParser/ParserElementHandler.h"
#include "SkinParser/SkinCollection.h"

#include <functional>
#include <memory>
#include <vector>

namespace Zephal::SkinEngine {

class CSkinParser;

// Builds the content of collection items. The layer that owns the body's element language
// implements it: the skin model for MODEL bodies, the skin UI factory for SKIN bodies. Called on
// the thread that changes the collection's count.
class ISkinItemBuilder
{
public:
    // A new item for index: makes the item's own model or skin data, registers its element handlers
    // with the item's parser, runs replayBody (which replays the recorded body through that parser
    // with the item's variables) between its document element's open and close steps, and answers
    // the item (owned by the caller). The item's messages go to log.
    virtual ISkinCollectionItem* BuildItem(int index, CSkinParser& parser, Core::IMessageLog& log,
                                           const std::function<void()>& replayBody) = 0;
    // Around each change of the number of items (delta items added, or removed when negative);
    // BeginResize comes before the first item is created or disconnected, EndResize after the last
    // one was created or deleted.
    virtual void BeginResize(int delta) = 0;
    virtual void EndResize(int delta) = 0;
    // Before an item is deleted.
    virtual void ReleaseItem(int index, ISkinCollectionItem& item) = 0;
    // How many of wanted new items may be built.
    virtual int GrantItems(int wanted) { return wanted; }
    virtual ~ISkinItemBuilder() = default;
};

// The item factory of a collection: one slot per index, each item built by a builder from the
// recorded body, through a parser that resolves paths and names files as the parser that recorded
// the body did. The items share one parser and one log, cleared before each item (their element
// handlers stay registered, so the builder may keep its handlers too); an item created while another
// one builds gets a parser and a log of its own. Runs on the thread that changes the count.
class CSkinCollectionItemFactory : public ISkinCollectionItemFactory
{
public:
    // Takes the builder and the body; copies the parser's public state. With reportErrors, an item
    // whose build logged an error shows the skin parsing report (once per item).
    CSkinCollectionItemFactory(ISkinItemBuilder* builder, IParsedTemplate* body, CSkinParser& parser,
                               bool reportErrors);
    CSkinCollectionItemFactory(const CSkinCollectionItemFactory&) = delete;
    CSkinCollectionItemFactory& operator=(const CSkinCollectionItemFactory&) = delete;
    ~CSkinCollectionItemFactory() override;

    int GetCount() const override { return static_cast<int>(m_Items.size()); }
    int GrantItems(int wanted) override { return m_Builder != nullptr ? m_Builder->GrantItems(wanted) : wanted; }
    void BeginResize(int delta) override;
    void CreateItem(int index, Containers::CNamedAttributes& variables) override;
    void DeleteItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndResize(int delta) override;

private:
    std::unique_ptr<ISkinItemBuilder> m_Builder;
    std::unique_ptr<IParsedTemplate> m_Body;
    Serialization::CMemDataObject m_ParserState;
    bool m_ReportErrors;
    std::vector<std::unique_ptr<ISkinCollectionItem>> m_Items;
    CoreUtilities::CMemMessageLog m_ItemLog;
    std::unique_ptr<CSkinParser> m_ItemParser;
    IRepeatBudget* m_RepeatBudget;
    bool m_Building = false;
};

// The factory of MODEL bodies: item models report nothing of their own.
class CSkinModelCollectionItemFactory : public CSkinCollectionItemFactory
{
public:
    CSkinModelCollectionItemFactory(ISkinItemBuilder* builder, IParsedTemplate* body, CSkinParser& parser)
        : CSkinCollectionItemFactory(builder, body, parser, false)
    {
    }
};

// The factory of SKIN bodies: an item whose widgets failed to build shows its own report.
class CSkinUICollectionItemFactory : public CSkinCollectionItemFactory
{
public:
    CSkinUICollectionItemFactory(ISkinItemBuilder* builder, IParsedTemplate* body, CSkinParser& parser)
        : CSkinCollectionItemFactory(builder, body, parser, true)
    {
    }
};

}  // namespace Zephal::SkinEngine
