#include "SkinParser/SkinCollectionItemFactory.h"

#include "Core/MemMessageLog.h"
#include "SkinParser/SkinParser.h"
#include "SkinParser/SkinParsingReport.h"

#include <algorithm>

namespace Zephal::SkinEngine {

CSkinCollectionItemFactory::CSkinCollectionItemFactory(ISkinItemBuilder* builder, IParsedTemplate* body,
                                                       CSkinParser& parser, bool reportErrors)
    : m_Builder(builder), m_Body(body), m_ReportErrors(reportErrors)
{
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
    if (delta > 0)
        m_Items.resize(m_Items.size() + static_cast<size_t>(delta));
}

void CSkinCollectionItemFactory::EndResize(int delta)
{
    if (delta < 0)
        m_Items.resize(m_Items.size() - std::min(m_Items.size(), static_cast<size_t>(-delta)));
    if (m_Builder != nullptr)
        m_Builder->EndResize(delta);
}

void CSkinCollectionItemFactory::CreateItem(int index, Containers::CNamedAttributes& variables)
{
    if (index < 0 || index >= GetCount() || m_Builder == nullptr)
        return;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(m_ParserState);
    const auto replayBody = [this, &variables, &parser] {
        if (m_Body != nullptr) {
            // The body was recorded without content position: the replay always completes.
            const std::unique_ptr<IParsedTemplateInstance> paused(m_Body->CreateInstance(variables, parser));
        }
    };
    m_Items[index].reset(m_Builder->BuildItem(index, parser, log, replayBody));
    if (m_ReportErrors && log.GetMessagesCount(Core::IMessageLog::kError) > 0)
        ShowSkinParsingReport(log, nullptr, true, true);
}

void CSkinCollectionItemFactory::DeleteItem(int index)
{
    if (index < 0 || index >= GetCount() || m_Items[index] == nullptr)
        return;
    if (m_Builder != nullptr)
        m_Builder->ReleaseItem(index, *m_Items[index]);
    m_Items[index].reset();
}

ISkinCollectionItem* CSkinCollectionItemFactory::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? m_Items[index].get() : nullptr;
}

}  // namespace Zephal::SkinEngine
