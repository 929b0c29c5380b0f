#pragma once

#include "Core/CharString.h"
#include "Core/MessageLog.h"
#include "SkinParser/TemplateNode.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Zephal::SkinEngine {

// Records streams of element starts and ends into templates, kept by id. A recording opens with
// OpenTemplate and ends with CloseTemplate; in between every element is recorded under the current
// one. Elements named like the recorder's own element name are counted so that their ends do not
// end the recording. Used on the parsing thread only.
class CTemplateParser
{
public:
    class CTemplatesMap : public IParsedTemplatesMap
    {
    public:
        IParsedTemplate* Find(const char* id) override;
        IParsedTemplate* Extract(const char* id) override;
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Adds the stored templates; ids already present keep their template.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

        // Takes the template; false (and the template deleted) when the id is taken.
        bool Insert(const char* id, CTemplateRootNode* root);
        bool Contains(const char* id) const;
        void Clear();
        int GetCount() const { return static_cast<int>(m_Templates.size()); }

    private:
        struct CIdHash
        {
            using is_transparent = void;
            size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
        };
        std::unordered_map<std::string, std::unique_ptr<CTemplateRootNode>, CIdHash, std::equal_to<>> m_Templates;
    };

    // An empty element name or content marker matches no element; the log may be null.
    CTemplateParser(const char* elementName, const char* contentMarker, Core::IMessageLog* log);
    CTemplateParser(const CTemplateParser&) = delete;
    CTemplateParser& operator=(const CTemplateParser&) = delete;
    virtual ~CTemplateParser();

    // Starts recording the template named by "id"; the other attributes are its defaults.
    virtual bool OpenTemplate(const Containers::IConstNamedAttributes& attributes);
    virtual bool CloseTemplate();
    virtual void StartElement(const char* name, const Containers::IConstNamedAttributes& attributes);
    // True when name is the recorder's element name.
    virtual bool EndElement(const char* name);
    virtual void CreateTemplate(const char* id, const Containers::IConstNamedAttributes& attributes);

    void Clear();
    IParsedTemplatesMap& GetTemplatesMap() { return m_Templates; }
    CTemplatesMap& GetTemplates() { return m_Templates; }

    bool IsRecording() const { return !m_OpenNodes.empty(); }
    // The number of recorded elements open, the template itself included.
    int GetOpenCount() const { return static_cast<int>(m_OpenNodes.size()); }
    int GetNestingDepth() const { return m_NestingDepth; }

private:
    void Record(CTemplateNode* node);

    CTemplatesMap m_Templates;
    Core::IMessageLog* m_Log;
    std::deque<CTemplateNode*> m_OpenNodes;
    Core::CCharString m_ElementName;
    Core::CCharString m_ContentMarker;
    bool m_ContentPlaced = false;
    int m_NestingDepth = 0;
};

}  // namespace Zephal::SkinEngine
