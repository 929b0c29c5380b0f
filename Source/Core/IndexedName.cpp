#include "Core/IndexedName.h"

#include "Core/IntToString.h"

namespace Zephal::Serialization {

Core::CCharString MakeIndexedName(const char* base, int index)
{
    Core::CCharString name(base != nullptr ? base : "");
    Core::CCharString digits;
    CoreUtilities::IntToString(index, digits, true);
    name.AppendString(digits);
    return name;
}

Core::CCharString MakeCountName(const char* base)
{
    Core::CCharString name(base != nullptr ? base : "");
    name.Append("Count");
    return name;
}

}  // namespace Zephal::Serialization
