#pragma once

#include "Core/NamedAttributes.h"
#include "Core/Serializable.h"
#include "SkinParser/ParserElementHandler.h"

namespace Zephal::SkinEngine {

// A replay paused at its template's content position.
class IParsedTemplateInstance
{
public:
    // Replays the rest; true when the replay is complete.
    virtual bool Continue() = 0;
    virtual ~IParsedTemplateInstance() = default;
};

// A recorded stretch of elements that replays itself into an element handler, with every
// '$'name'$' reference to a parameter replaced in the recorded attribute values.
class IParsedTemplate
{
public:
    // Replays the body up to its content position (then returns the paused instance, which the
    // caller owns) or to its end (then returns null). The template must outlive the instance.
    virtual IParsedTemplateInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                    IParserElementHandler& handler) = 0;
    // How many first runs of this template are in progress, one inside the other.
    virtual int GetInstanceCount() const = 0;
    virtual ~IParsedTemplate() = default;
};

// The templates of one recorder by id; it owns them.
class IParsedTemplatesMap : public virtual Serialization::ISerializable
{
public:
    virtual IParsedTemplate* Find(const char* id) = 0;
    // Removes the template from the map and hands it to the caller; null when absent.
    virtual IParsedTemplate* Extract(const char* id) = 0;
};

}  // namespace Zephal::SkinEngine
