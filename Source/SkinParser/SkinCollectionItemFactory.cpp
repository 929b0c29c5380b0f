/*
 * Builds each collection item by replaying a recorded body into a skin parser. That parser starts
 * from the parser state saved when the factory was made and uses the same repeat budget.
 * BeginResize adds empty slots before CreateItem fills them, and EndResize trims slots after
 * DeleteItem has released their items. Items are owned by index in m_Items. A creation nested
 * inside another build gets its own parser and log. Errors of a build are shown as a parsing
 * report when requested.
 */
#include "SkinParser/SkinCollectionItemFactory.h"

#include "Core/MemMessageLog.h"
#include "SkinParser/SkinParser.h"
#include "SkinParser/SkinParsingReport.h"

#include <algorithm>

namespace Zephal::SkinEngine {

CSkinCollectionItemFactory::CSkinCollectionItemFactory(ISkinItemBuilder* builder, IParsedTemplate* body,
                                                       CSkinParser& parser, bool reportErrors)
    : m_Builder(builder), m_Body(body), m_ReportErrors(reportErrors), m_RepeatBudget(parser.GetRepeatBudget())
{
    // Every item's parser is restored from this one snapshot, so each item starts from the same
    // state whatever the source parser does later.
    parser.GetPublicState().Serialize(m_ParserState);
}

CSkinCollectionItemFactory::~CSkinCollectionItemFactory()
{
    // Items die last first, before the body they were built from.
    while (!m_Items.empty())
        m_Items.pop_back();
}

void CSkinCollectionItemFactory::BeginResize(int delta)
{
    if (m_Builder != nullptr)
        m_Builder->BeginResize(delta);
    // The new slots stay empty until CreateItem fills them.
    if (delta > 0)
        m_Items.resize(m_Items.size() + static_cast<size_t>(delta));
}

void CSkinCollectionItemFactory::EndResize(int delta)
{
    // The min keeps the shrink from passing zero: with 3 slots and a delta of -5, no slots remain.
    if (delta < 0)
        m_Items.resize(m_Items.size() - std::min(m_Items.size(), static_cast<size_t>(-delta)));
    if (m_Builder != nullptr)
        m_Builder->EndResize(delta);
}

void CSkinCollectionItemFactory::CreateItem(int index, Containers::CNamedAttributes& variables)
{
    if (index < 0 || index >= GetCount() || m_Builder == nullptr)
        return;
    // An item created while another builds (its body changed this count) must not clear the
    // shared parser under the other's replay: it gets its own.
    std::unique_ptr<CoreUtilities::CMemMessageLog> ownLog;
    std::unique_ptr<CSkinParser> ownParser;
    CoreUtilities::CMemMessageLog* log = &m_ItemLog;
    if (m_Building) {
        ownLog = std::make_unique<CoreUtilities::CMemMessageLog>();
        ownParser = std::make_unique<CSkinParser>(ownLog.get());
        log = ownLog.get();
    } else if (m_ItemParser == nullptr) {
        m_ItemParser = std::make_unique<CSkinParser>(&m_ItemLog);
    } else {
        // The shared parser and log are reset, so each report covers only this item's build.
        m_ItemParser->ClearForNextReplay();
        m_ItemLog.Clear();
    }
    CSkinParser& parser = ownParser != nullptr ? *ownParser : *m_ItemParser;
    parser.GetPublicState().DeSerialize(m_ParserState);
    parser.SetRepeatBudget(m_RepeatBudget);
    // The builder decides when the body is replayed; the instance is deleted as soon as the replay
    // returns.
    const auto replayBody = [this, &variables, &parser] {
        if (m_Body != nullptr) {
            // The body was recorded without content position: the replay always completes.
            const std::unique_ptr<IParsedTemplateInstance> paused(m_Body->CreateInstance(variables, parser));
        }
    };
    const bool outer = !m_Building;
    m_Building = true;
    ISkinCollectionItem* item = m_Builder->BuildItem(index, parser, *log, replayBody);
    // Only the outermost build clears the flag; a nested build leaves it set for the build around
    // it.
    m_Building = !outer;
    // The build may have lowered the count; an item whose index is now past the end is deleted
    // rather than stored.
    if (index < GetCount())
        m_Items[index].reset(item);
    else
        delete item;
    if (m_ReportErrors && log->GetMessagesCount(Core::IMessageLog::kError) > 0)
        ShowSkinParsingReport(*log, nullptr, true, true);
}

void CSkinCollectionItemFactory::DeleteItem(int index)
{
    if (index < 0 || index >= GetCount() || m_Items[index] == nullptr)
        return;
    // The builder releases the item before it is destroyed.
    if (m_Builder != nullptr)
        m_Builder->ReleaseItem(index, *m_Items[index]);
    m_Items[index].reset();
}

ISkinCollectionItem* CSkinCollectionItemFactory::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? m_Items[index].get() : nullptr;
}

}  // namespace Zephal::SkinEngine
