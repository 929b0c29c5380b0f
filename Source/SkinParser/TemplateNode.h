#pragma once

#include "Core/CharString.h"
#include "Core/NamedAttributes.h"
#include "Core/Serializable.h"
#include "SkinParser/ParsedTemplate.h"

#include <memory>
#include <vector>

namespace Zephal::SkinEngine {

class CParsedTemplateNodeInstance;

// One recorded element with its attributes as received and its children in document order.
class CTemplateNode : public virtual Serialization::ISerializable
{
public:
    CTemplateNode() = default;
    CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes);
    CTemplateNode(const CTemplateNode&) = delete;
    CTemplateNode& operator=(const CTemplateNode&) = delete;
    ~CTemplateNode() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Replays this element (start, children, end) into handler; null when complete, else the replay
    // paused at a content position, owned by the caller.
    virtual CParsedTemplateNodeInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                                     IParserElementHandler& handler);

    const Core::CCharString& GetName() const { return m_Name; }
    const Containers::CNamedAttributes& GetAttributes() const { return m_Attributes; }
    Containers::CNamedAttributes& GetAttributes() { return m_Attributes; }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    CTemplateNode& GetChild(int index) const { return *m_Children[index]; }
    // Takes the child.
    CTemplateNode& AppendChild(CTemplateNode* child);

protected:
    Core::CCharString m_Name;
    Containers::CNamedAttributes m_Attributes;
    std::vector<std::unique_ptr<CTemplateNode>> m_Children;
};

// The place of a template body where an instance element's own children go.
class CTemplateContentNode : public CTemplateNode
{
public:
    using CTemplateNode::CTemplateNode;
    // Emits nothing: the replay pauses here.
    CParsedTemplateNodeInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                             IParserElementHandler& handler) override;
};

// A whole template: its name is the id, its attributes the parameters' defaults, its children the body.
class CTemplateRootNode : public CTemplateNode, public virtual IParsedTemplate
{
public:
    using CTemplateNode::CTemplateNode;

    IParsedTemplateInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                            IParserElementHandler& handler) override;
    int GetInstanceCount() const override { return m_InstanceCount; }

private:
    int m_InstanceCount = 0;
};

// The replay state of one recorded element.
class CParsedTemplateNodeInstance
{
public:
    CParsedTemplateNodeInstance(IParserElementHandler& handler, const CTemplateNode& node)
        : m_Handler(&handler), m_Node(&node)
    {
    }
    CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance&) = delete;
    CParsedTemplateNodeInstance& operator=(const CParsedTemplateNodeInstance&) = delete;
    virtual ~CParsedTemplateNodeInstance() = default;

    // Emits (or goes on emitting) the element; true once its end was emitted.
    virtual bool Continue(const Containers::IConstNamedAttributes& parameters);

protected:
    // Replays children from the current position until one pauses; true when all are done.
    bool ContinueChildren(const Containers::IConstNamedAttributes& parameters);

    IParserElementHandler* m_Handler;
    const CTemplateNode* m_Node;
    int m_ChildPosition = 0;
    std::unique_ptr<CParsedTemplateNodeInstance> m_PendingChild;
    bool m_Started = false;
};

class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance
{
public:
    using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
    bool Continue(const Containers::IConstNamedAttributes&) override { return true; }
};

// The replay of a whole template body with its own copy of the parameters.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance
{
public:
    CParsedTemplateRootNodeInstance(IParserElementHandler& handler, const CTemplateRootNode& root,
                                    const Containers::IConstNamedAttributes& parameters);

    using CParsedTemplateNodeInstance::Continue;
    bool Continue() override;

private:
    Containers::CNamedAttributes m_Parameters;
};

}  // namespace Zephal::SkinEngine
