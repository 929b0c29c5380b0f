/*
 * Records template elements as a tree of owned nodes, writes and reads that tree through named
 * data streams, and replays it into a parser element handler. Replay can pause: each node instance
 * emits its start once, walks its children in order and stops at the first child that pauses,
 * which a content node always does. The caller keeps the paused instance and calls Continue again
 * to emit the rest and the ends. A root instance keeps its own parameters, so later continuations
 * need none passed in.
 */
#include "SkinParser/TemplateNode.h"

#include "Core/AttributeReaders.h"
#include "Core/DataStream.h"
#include "Core/NamedAttributesSerializer.h"
#include "SkinParser/AttributeWalk.h"
#include "SkinParser/ElementAttributes.h"

#include <string>

namespace Zephal::SkinEngine {

using Containers::IConstNamedAttributes;

CTemplateNode::CTemplateNode(const char* name, const IConstNamedAttributes& attributes)
    : m_Name(name), m_Attributes(attributes)
{
}

CTemplateNode::~CTemplateNode()
{
    // Children are deleted last first, like every owning list of the system.
    while (!m_Children.empty())
        m_Children.pop_back();
}

CTemplateNode& CTemplateNode::AppendChild(CTemplateNode* child)
{
    // The vector's unique_ptr takes ownership; the returned reference stays valid after later
    // appends because only the pointer moves.
    m_Children.emplace_back(child);
    return *child;
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool nameWritten = stream.WriteString("name", m_Name.GetString());
    const bool attributesWritten =
        stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(m_Attributes));
    // Children go under the keys child0, child1, ... in order, and DeSerialize reads back as many
    // as this count says by the same keys.
    const bool countWritten = stream.WriteInt("childrenCount", GetChildCount());
    for (int i = 0; i < GetChildCount(); ++i)
        stream.WriteObject(("child" + std::to_string(i)).c_str(), *m_Children[i]);
    return nameWritten && attributesWritten && countWritten;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* name = nullptr;
    const bool nameRead = stream.ReadString("name", name);
    if (nameRead)
        m_Name.Attach(name);
    Serialization::CNamedAttributesDeSerializer attributes(m_Attributes);
    const bool attributesRead = stream.ReadObject("attributes", attributes);
    int count = 0;
    const bool countRead = stream.ReadInt("childrenCount", count);
    // No child is read when any of the three header fields failed; the name may already have been
    // attached by then.
    if (!nameRead || !attributesRead || !countRead)
        return false;
    bool result = true;
    // A child that fails to read is dropped and the result turns false, but later children are
    // still tried, so the kept children may fewer than count.
    for (int i = 0; i < count; ++i) {
        auto child = std::make_unique<CTemplateNode>();
        if (stream.ReadObject(("child" + std::to_string(i)).c_str(), *child))
            m_Children.push_back(std::move(child));
        else
            result = false;
    }
    return result;
}

CParsedTemplateNodeInstance* CTemplateNode::Instantiate(const IConstNamedAttributes& parameters,
                                                        IParserElementHandler& handler)
{
    auto instance = std::make_unique<CParsedTemplateNodeInstance>(handler, *this);
    // A true Continue means the element was emitted whole, so the unique_ptr deletes the instance
    // and null is answered; otherwise the caller takes the paused instance.
    return instance->Continue(parameters) ? nullptr : instance.release();
}

CParsedTemplateNodeInstance* CTemplateContentNode::Instantiate(const IConstNamedAttributes&,
                                                               IParserElementHandler& handler)
{
    return new CParsedTemplateContentNodeInstance(handler, *this);
}

IParsedTemplateInstance* CTemplateRootNode::CreateInstance(const IConstNamedAttributes& parameters,
                                                           IParserElementHandler& handler)
{
    // The count is raised only around this first pass, so GetInstanceCount read from inside the
    // handler tells how many such passes of this template are under way; a later Continue of the
    // returned instance is not counted.
    auto instance = std::make_unique<CParsedTemplateRootNodeInstance>(handler, *this, parameters);
    ++m_InstanceCount;
    const bool complete = instance->Continue();
    --m_InstanceCount;
    return complete ? nullptr : instance.release();
}

bool CParsedTemplateNodeInstance::ContinueChildren(const IConstNamedAttributes& parameters)
{
    // A pending child is resumed first; only when it finishes may the walk go on to the following
    // siblings.
    if (m_PendingChild != nullptr && m_PendingChild->Continue(parameters))
        m_PendingChild.reset();
    // With children A, a content node and B, the first call emits A whole, then stops at the
    // content node and answers false; the next call finishes the content node, emits B and answers
    // true.
    while (m_PendingChild == nullptr && m_ChildPosition < m_Node->GetChildCount()) {
        CTemplateNode& child = m_Node->GetChild(m_ChildPosition++);
        m_PendingChild.reset(child.Instantiate(parameters, *m_Handler));
    }
    return m_PendingChild == nullptr;
}

bool CParsedTemplateNodeInstance::Continue(const IConstNamedAttributes& parameters)
{
    // The start is emitted only on the first call, so resumed calls go straight on to the
    // children.
    if (!m_Started) {
        m_Started = true;
        const char* name = m_Node->GetName().GetString();
        // The expansion is bounded as it is made; a value that would pass the bound stays as recorded
        // and the handler's budget, when it has one, hears of it.
        CElementAttributes attributes;
        // Substitution works on a copy, so the recorded node keeps its variables for later
        // instances.
        attributes.Assign(m_Node->GetAttributes());
        size_t expanded = 0;
        const bool bounded = attributes.SubstituteVariables(parameters, '$', kMaxExpandedText, &expanded);
        if (auto* budget = dynamic_cast<IExpansionBudget*>(m_Handler))
            budget->ChargeExpansion(name, bounded ? expanded : kMaxExpandedText + 1);
        m_Handler->StartElement(name, attributes);
    }
    if (!ContinueChildren(parameters))
        return false;
    // The end follows only once every child is done, so a paused child keeps its parent open.
    m_Handler->EndElement(m_Node->GetName().GetString());
    return true;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(IParserElementHandler& handler,
                                                                 const CTemplateRootNode& root,
                                                                 const IConstNamedAttributes& parameters)
    : CParsedTemplateNodeInstance(handler, root), m_Parameters(root.GetAttributes())
{
    // The copy starts from the template's defaults and takes the given parameters over them.
    m_Parameters.CopyFrom(parameters);
}

bool CParsedTemplateRootNodeInstance::Continue()
{
    // The parameters kept at construction are used, since this overload takes none.
    return ContinueChildren(m_Parameters);
}

}  // namespace Zephal::SkinEngine
