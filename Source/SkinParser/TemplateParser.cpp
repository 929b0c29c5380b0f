/*
 * Keeps recorded templates in an id-keyed map that owns them, and turns streams of element starts
 * and ends into template trees. OpenTemplate creates a root that becomes the first open node; each
 * StartElement appends a node under the innermost open one and opens it, each EndElement closes
 * the innermost, and CloseTemplate closes the root. A content marker met outside nested template
 * elements becomes a content node once per template. The map writes and reads its templates as
 * numbered items.
 */
#include "SkinParser/TemplateParser.h"

#include "Core/DataStream.h"
#include "Core/SerializableNamedValue.h"

namespace Zephal::SkinEngine {

using Containers::IConstNamedAttributes;

namespace {

bool Matches(const Core::CCharString& configured, const char* name)
{
    // An empty configured name matches nothing, whatever name is passed.
    return configured.GetLength() > 0 && configured.Equals(name);
}

std::string ItemKey(int index)
{
    return "item" + std::to_string(index);
}

}  // namespace

IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* id)
{
    if (id == nullptr)
        return nullptr;
    const auto found = m_Templates.find(std::string_view(id));
    return found != m_Templates.end() ? found->second.get() : nullptr;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Extract(const char* id)
{
    if (id == nullptr)
        return nullptr;
    const auto found = m_Templates.find(std::string_view(id));
    if (found == m_Templates.end())
        return nullptr;
    // Ownership leaves the map with the returned pointer; the entry is erased.
    CTemplateRootNode* root = found->second.release();
    m_Templates.erase(found);
    return root;
}

bool CTemplateParser::CTemplatesMap::Insert(const char* id, CTemplateRootNode* root)
{
    // Taken before the checks, so a rejected root is deleted on return.
    std::unique_ptr<CTemplateRootNode> owned(root);
    if (id == nullptr || Contains(id))
        return false;
    m_Templates.emplace(id, std::move(owned));
    return true;
}

bool CTemplateParser::CTemplatesMap::Contains(const char* id) const
{
    return id != nullptr && m_Templates.find(std::string_view(id)) != m_Templates.end();
}

void CTemplateParser::CTemplatesMap::Clear()
{
    m_Templates.clear();
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool countWritten = stream.WriteInt("itemsCount", GetCount());
    int index = 0;
    // Items are numbered in the map's iteration order, item0 upward, matching the indices
    // DeSerialize reads.
    for (const auto& [id, root] : m_Templates) {
        const Serialization::TSerializableNamedPointer<CTemplateRootNode> item(id.c_str(), root.get());
        if (!stream.WriteObject(ItemKey(index++).c_str(), item))
            return false;
    }
    return countWritten;
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("itemsCount", count))
        return false;
    // Reading stops at the first item that fails; items inserted before it stay.
    for (int i = 0; i < count; ++i) {
        auto root = std::make_unique<CTemplateRootNode>();
        Serialization::TSerializableNamedPointer<CTemplateRootNode> item(nullptr, root.get());
        if (!stream.ReadObject(ItemKey(i).c_str(), item))
            return false;
        Insert(item.GetName().GetString(), root.release());
    }
    return true;
}

CTemplateParser::CTemplateParser(const char* elementName, const char* contentMarker, Core::IMessageLog* log)
    : m_Log(log), m_ElementName(elementName), m_ContentMarker(contentMarker)
{
}

CTemplateParser::~CTemplateParser()
{
    Clear();
}

bool CTemplateParser::OpenTemplate(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr) {
        if (m_Log == nullptr)
            return true;
        m_Log->Log(Core::IMessageLog::kError, "id attribute missing in template definition.", 0);
        return false;
    }
    if (m_Templates.Contains(id)) {
        if (m_Log == nullptr)
            return true;
        const std::string message = std::string("'") + id + "': " + "template already defined.";
        m_Log->Log(Core::IMessageLog::kError, message.c_str(), 0);
        return false;
    }
    CreateTemplate(id, attributes);
    return true;
}

void CTemplateParser::CreateTemplate(const char* id, const IConstNamedAttributes& attributes)
{
    auto* root = new CTemplateRootNode(id, attributes);
    // Only the defaults remain as the root's attributes once the id is removed.
    root->GetAttributes().Remove("id");
    m_Templates.Insert(id, root);
    // The root becomes the open node that following elements are recorded under.
    m_OpenNodes.push_back(root);
}

bool CTemplateParser::CloseTemplate()
{
    // The innermost open node is expected to be the root here, every recorded element having been
    // ended.
    if (!m_OpenNodes.empty())
        m_OpenNodes.pop_back();
    // The next template may place its own content node.
    m_ContentPlaced = false;
    return true;
}

void CTemplateParser::StartElement(const char* name, const IConstNamedAttributes& attributes)
{
    // Depth is counted even outside a recording, so element-named elements always balance with
    // their ends.
    if (Matches(m_ElementName, name))
        ++m_NestingDepth;
    if (m_OpenNodes.empty())
        return;
    // A content marker inside a nested element-named element is recorded as an ordinary node, left
    // for that inner element.
    if (Matches(m_ContentMarker, name) && m_NestingDepth == 0) {
        if (!m_ContentPlaced) {
            m_ContentPlaced = true;
            Record(new CTemplateContentNode(name, attributes));
            return;
        }
        if (m_Log != nullptr) {
            const std::string message = std::string(name) + ": cannot be used multiple times within a TEMPLATE";
            m_Log->Log(Core::IMessageLog::kWarning, message.c_str(), 0);
            Record(new CTemplateNode(name, attributes));
        } else {
            Record(new CTemplateContentNode(name, attributes));
        }
        return;
    }
    Record(new CTemplateNode(name, attributes));
}

void CTemplateParser::Record(CTemplateNode* node)
{
    // The new node goes under the innermost open node and stays open until its end.
    m_OpenNodes.back()->AppendChild(node);
    m_OpenNodes.push_back(node);
}

bool CTemplateParser::EndElement(const char* name)
{
    // Every end closes the innermost open node, whatever its name.
    if (!m_OpenNodes.empty())
        m_OpenNodes.pop_back();
    if (!Matches(m_ElementName, name))
        return false;
    --m_NestingDepth;
    return true;
}

void CTemplateParser::Clear()
{
    m_Templates.Clear();
    m_NestingDepth = 0;
    m_OpenNodes.clear();
    m_ContentPlaced = false;
}

}  // namespace Zephal::SkinEngine
