#include "DataModel/ParamTextControl.h"

#include "Core/TextHelpers.h"

#include <cmath>
#include <limits>

namespace Zephal::DataModel::Controls {

namespace {

// Reads the number at the start of a typed text. Only a finite number that a float can hold
// counts: "nan", "inf" and overflowing digits are treated like a text without a number.
bool ReadTypedNumber(const char* text, float& out)
{
    double number = 0.0;
    if (CoreUtilities::ParseDouble(text, number) <= 0)
        return false;
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(number);
    return true;
}

}  // namespace

CParamTextControl::CParamTextControl(Objects::ICaptureParam& param) : CBaseParamTextViewer(param), m_Param(&param)
{
}

void CParamTextControl::Connect(Objects::ICaptureParam& param)
{
    m_Param = &param;
    CBaseParamTextViewer::Connect(param);
}

void CParamTextControl::Set(const char* text)
{
    float value = 0.0f;
    const bool hasNumber = ReadTypedNumber(text, value);
    StoreText(text);
    if (hasNumber) {
        const Objects::IConstParamInfo& info = m_Param->GetInfo();
        if (info.GetMin() > value)
            value = info.GetMin();
        if (!(info.GetMax() >= value))
            value = info.GetMax();
        m_Param->Set(value);
    }
    NotifyValueChanged();
    UpdateText();
}

}  // namespace Zephal::DataModel::Controls
