/*
 * Converts UTF-16 names and values to UTF-8 before storing them as ordinary attributes.
 */
#include "SkinParser/XMLNamedAttributes.h"

#include "SkinParser/XercesText.h"

namespace Zephal::SkinEngine {

void CXMLNamedAttributes::SetValue(const XMLCh* name, const XMLCh* value)
{
    SetValue(CXercesText(name).Get(), CXercesText(value).Get());
}

}  // namespace Zephal::SkinEngine
