#pragma once

#include "Core/NamedAttributes.h"

#include <xercesc/util/XercesDefs.hpp>

namespace Zephal::SkinEngine {

// The attributes of an element read from a file: names and values arrive in the reader's UTF-16
// and are stored as narrow text.
class CXMLNamedAttributes : public Containers::CNamedAttributes
{
public:
    using Containers::CNamedAttributes::SetValue;
    virtual void SetValue(const XMLCh* name, const XMLCh* value);
};

}  // namespace Zephal::SkinEngine
