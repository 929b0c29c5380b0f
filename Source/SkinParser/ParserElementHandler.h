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

}  // namespace Zephal::SkinEngine
