#include "DataModel/ParamTextEnumValueBuilderString.h"

#include <climits>
#include <cmath>

namespace Zephal::DataModel::Objects {

namespace {

// The value of the first text: the minimum rounded half up and truncated toward zero. A minimum
// that is not a number or out of the int range gives the nearest representable base (0 for NaN).
int EnumBaseOf(float min)
{
    const float shifted = min + 0.5f;
    if (std::isnan(shifted))
        return 0;
    if (shifted >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (shifted <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(shifted);
}

}  // namespace

void CParamTextEnumValueBuilderString::StoreValue(const char* text)
{
    CCaptureString::StoreValue(text);
    if (m_Target == nullptr)
        return;
    const int base = EnumBaseOf(m_Target->GetMin());
    m_Enum.SetTexts(Get(), base);
    m_Target->SetValueToText(m_Enum.Clone(), 1);
}

}  // namespace Zephal::DataModel::Objects
