#pragma once

#include "Core/NamedAttributes.h"

namespace Zephal::SkinEngine {

// Where elements go: the skin parser's dispatch, fed by the XML reader and by template, repeat and
// collection replays. Called on the parsing thread.
class IParserElementHandler
{
public:
    virtual bool StartElement(const char* name, const Containers::IConstNamedAttributes& attributes) = 0;
    virtual bool EndElement(const char* name) = 0;
    virtual ~IParserElementHandler() = default;
};

// Offered by an element handler that bounds the text a load may make by expansion (the skin parser
// does): a template or repeat replay reports the length of every text it expanded before handing it
// over. Called on the parsing thread.
class IExpansionBudget
{
public:
    // False when the text is longer than allowed or the load has expanded too much with it: the
    // handler has reported it and refuses what follows.
    virtual bool ChargeExpansion(const char* elementName, size_t length) = 0;
    virtual ~IExpansionBudget() = default;
};

}  // namespace Zephal::SkinEngine
