#pragma once

#include "DataModel/CaptureString.h"
#include "DataModel/EnumToText.h"
#include "DataModel/ParamInfo.h"

namespace Zephal::DataModel::Objects {

// A string holding the ';'-separated value texts of an enumerated parameter. Every change of the
// text rebuilds the enumeration and installs a copy of it, owned, in the parameter's description
// (before the string's own listeners run), so the description never refers to this object and
// keeps formatting after the string is gone.
class CParamTextEnumValueBuilderString : public CCaptureString
{
public:
    // target is not owned; nothing is installed in it before the first text.
    explicit CParamTextEnumValueBuilderString(IParamInfo* target) : m_Enum("", 0), m_Target(target) {}

protected:
    void StoreValue(const char* text) override;

private:
    CEnumToText m_Enum;
    IParamInfo* m_Target;
};

}  // namespace Zephal::DataModel::Objects
