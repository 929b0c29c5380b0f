/*
 * Keeps a skin's element definitions, each an owned attribute set under a name, and expands an
 * element by copying in the defaults it lacks and returning the "base_type" it stands for.
 * Definitions are refused when their base type leads back to their own name through existing
 * definitions, or when the chain runs past kMaxChainLength steps, so chains of expansion end.
 * Every change to the map raises m_Version, which tells callers that pointers from Find may be
 * stale. Definitions are stored as "itemsCount" followed by "item0", "item1", and so on.
 */
#include "SkinParser/DefineParser.h"

#include "Core/DataStream.h"
#include "Core/SerializableNamedValue.h"
#include "SkinParser/AttributeWalk.h"
#include "SkinParser/SerializableNamedAttributes.h"

#include <cstring>

namespace Zephal::SkinEngine {

using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;

CDefineParser::CDefineParser(Core::IMessageLog* log) : m_Log(log)
{
}

CDefineParser::~CDefineParser()
{
    Clear();
}

void CDefineParser::LogMessage(int type, const char* name, const char* text) const
{
    if (m_Log == nullptr)
        return;
    // The texts passed in begin with ": ", so the message reads "name: text".
    const std::string message = std::string(name) + text;
    m_Log->Log(type, message.c_str(), 0);
}

const CNamedAttributes* CDefineParser::FindDefinition(const char* name) const
{
    // Asked for every element a skin dispatches, most of which are not defined.
    if (name == nullptr || m_Definitions.empty())
        return nullptr;
    // Looks up by string_view through the map's CNameHash and std::equal_to<>, without building a
    // std::string.
    const auto found = m_Definitions.find(std::string_view(name));
    return found != m_Definitions.end() ? found->second.get() : nullptr;
}

bool CDefineParser::CheckBaseType(const char* name, const char* baseType) const
{
    if (std::strcmp(baseType, name) == 0) {
        LogMessage(Core::IMessageLog::kError, name, ": base_type cannot be the same as the defined element name.");
        return false;
    }
    const char* step = baseType;
    // With "c" based on "a" and "b" based on "c", defining "a" on "b" walks b (length 1), c (2),
    // then a (3), which matches and is refused. A base type that is not defined ends the walk and
    // is accepted.
    for (int length = 1; step != nullptr; ++length) {
        if (std::strcmp(step, name) == 0 || length > kMaxChainLength) {
            LogMessage(Core::IMessageLog::kError, name,
                       ": invalid definition, its chain of base types leads back to it or is too long.");
            return false;
        }
        step = GetBaseType(step);
    }
    return true;
}

void CDefineParser::Define(const char* name, const IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return;
    const auto found = m_Definitions.find(std::string_view(name));
    if (found == m_Definitions.end()) {
        AddDefinition(name, attributes);
        return;
    }
    // A redefinition may drop "base_type", but never make the name expand into itself.
    const char* baseType = attributes.GetValue("base_type");
    if (baseType != nullptr && !CheckBaseType(name, baseType))
        return;
    // The version rises before the stored set is rewritten in place, since texts handed out by
    // Find change with it.
    ++m_Version;
    // Clearing first makes the new attributes replace the old ones rather than merge with them.
    found->second->Clear();
    found->second->CopyFrom(attributes);
    LogMessage(Core::IMessageLog::kWarning, name,
               ": this element has already been defined. The new definition overrides the previous one.");
}

bool CDefineParser::AddDefinition(const char* name, const IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return false;
    const char* baseType = attributes.GetValue("base_type");
    if (baseType == nullptr) {
        LogMessage(Core::IMessageLog::kError, name,
                   ": invalid definition, the mandatory 'base_type' attribute is not defined");
        return false;
    }
    if (!CheckBaseType(name, baseType))
        return false;
    ++m_Version;
    m_Definitions.emplace(name, std::make_unique<CNamedAttributes>(attributes));
    return true;
}

void CDefineParser::Undefine(const char* name)
{
    // The version rises only when a definition was removed.
    if (name != nullptr && m_Definitions.erase(std::string(name)) > 0)
        ++m_Version;
}

const char* CDefineParser::Expand(const char* name, Containers::INamedAttributes& attributes) const
{
    const CNamedAttributes* definition = FindDefinition(name);
    if (definition == nullptr)
        return nullptr;
    // The element's own values win. With width=10 on the element and width=5, height=3 in the
    // definition, it ends with width 10 and height 3. Only this definition's defaults are added;
    // the returned base type may itself be defined.
    ForEachAttribute(*definition, [&attributes](const char* attribute, const char* value) {
        if (attributes.GetValue(attribute) == nullptr)
            attributes.SetValue(attribute, value);
    });
    return definition->GetValue("base_type");
}

const char* CDefineParser::Expand(const char* name, CElementAttributes& attributes, size_t& added) const
{
    const CNamedAttributes* definition = FindDefinition(name);
    if (definition == nullptr)
        return nullptr;
    AddDefaults(*definition, attributes, added);
    return definition->GetValue("base_type");
}

void CDefineParser::AddDefaults(const CNamedAttributes& definition, CElementAttributes& attributes, size_t& added)
{
    definition.ForEach([&attributes, &added](const std::string& attribute, const std::string& value) {
        added += attributes.AddDefault(attribute, value);
    });
}

const char* CDefineParser::GetBaseType(const char* name) const
{
    const CNamedAttributes* definition = FindDefinition(name);
    return definition != nullptr ? definition->GetValue("base_type") : nullptr;
}

void CDefineParser::Clear()
{
    // Raises the version even when nothing was defined.
    ++m_Version;
    m_Definitions.clear();
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const
{
    // A failed count write does not stop the items, but makes the result false; a failed item
    // write returns at once. Indices follow the map's unspecified iteration order.
    const bool countWritten = stream.WriteInt("itemsCount", GetCount());
    int index = 0;
    for (const auto& [name, definition] : m_Definitions) {
        Serialization::CSerializableNamedAttributes attributes(*definition);
        const Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> item(name.c_str(),
                                                                                                         &attributes);
        if (!stream.WriteObject(("item" + std::to_string(index++)).c_str(), item))
            return false;
    }
    return countWritten;
}

bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int count = 0;
    // A stored count of zero or less reads nothing and succeeds; a failure at item i keeps the
    // items read before it.
    if (!stream.ReadInt("itemsCount", count))
        return false;
    for (int i = 0; i < count; ++i) {
        auto definition = std::make_unique<CNamedAttributes>();
        Serialization::CSerializableNamedAttributes attributes(*definition);
        Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> item(nullptr,
                                                                                                   &attributes);
        if (!stream.ReadObject(("item" + std::to_string(i)).c_str(), item))
            return false;
        ++m_Version;
        // try_emplace keeps an existing definition under that name and frees the one just read,
        // yet the version still rises.
        m_Definitions.try_emplace(item.GetName().GetString(), std::move(definition));
    }
    return true;
}

}  // namespace Zephal::SkinEngine
