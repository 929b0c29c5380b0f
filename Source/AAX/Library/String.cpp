/*
 * Assign copies text through Set, which turns null into empty; assigning a string to itself
 * changes nothing.
 */
#include "AAX/Library/String.h"

namespace ZephalExt::AAXPlugin {

AAX_IString& AAX_CString::Assign(const AAX_IString& other)
{
    if (&other != this)
        Set(other.Get());
    return *this;
}

AAX_IString& AAX_CString::Assign(const char* text)
{
    Set(text);
    return *this;
}

}  // namespace ZephalExt::AAXPlugin
