#pragma once

#include "Core/MessageLog.h"
#include "Core/NamedAttributes.h"
#include "Core/Serializable.h"
#include "SkinParser/ElementAttributes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Zephal::SkinEngine {

// Element names defined by a skin: each stands for a base element ("base_type") with default
// attributes. Used by one skin parser on its parsing thread.
class CDefineParser : public virtual Serialization::ISerializable
{
public:
    // The longest chain of definitions an element name may expand through.
    static constexpr int kMaxChainLength = 64;

    explicit CDefineParser(Core::IMessageLog* log);
    CDefineParser(const CDefineParser&) = delete;
    CDefineParser& operator=(const CDefineParser&) = delete;
    ~CDefineParser() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Adds the stored definitions; names already defined keep theirs.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Defines name, or replaces its defaults when it is defined already (with a warning).
    virtual void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
    // Checks and stores a new definition; false when refused (with an error).
    virtual bool AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);

    void Undefine(const char* name);
    // Gives the element the defaults it lacks and returns the base type; null when name is not defined.
    const char* Expand(const char* name, Containers::INamedAttributes& attributes) const;
    // The same for the parser's own set; added grows by the bytes of the defaults added.
    const char* Expand(const char* name, CElementAttributes& attributes, size_t& added) const;
    // Gives the element the defaults of a definition Find answered that it lacks.
    static void AddDefaults(const Containers::CNamedAttributes& definition, CElementAttributes& attributes,
                            size_t& added);
    const char* GetBaseType(const char* name) const;
    // The definition of name, null when none; it and its texts stay valid while the version holds.
    const Containers::CNamedAttributes* Find(const char* name) const { return FindDefinition(name); }
    // Changes with every change of the definitions, so that what a caller derived from them can be
    // kept until then.
    std::uint64_t GetVersion() const { return m_Version; }
    void Clear();
    int GetCount() const { return static_cast<int>(m_Definitions.size()); }

private:
    using CDefinitions =
        std::unordered_map<std::string, std::unique_ptr<Containers::CNamedAttributes>, CNameHash, std::equal_to<>>;

    const Containers::CNamedAttributes* FindDefinition(const char* name) const;
    // Refuses, with an error, a base type equal to name or a chain of definitions leading back to name.
    bool CheckBaseType(const char* name, const char* baseType) const;
    void LogMessage(int type, const char* name, const char* text) const;

    Core::IMessageLog* m_Log;
    CDefinitions m_Definitions;
    std::uint64_t m_Version = 1;
};

}  // namespace Zephal::SkinEngine
