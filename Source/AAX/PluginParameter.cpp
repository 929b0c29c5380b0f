/*
 * Builds a host float parameter from one adapter's description, with a linear taper over its range
 * and a display delegate around its formatter. The two are linked both ways: each applied
 * normalized value is handed on to the adapter, and the adapter constrains its values through this
 * parameter.
 */
#include "AAX/PluginParameter.h"

#include "AAX/Library/LinearTaperDelegate.h"
#include "AAX/PluginDisplayDelegate.h"
#include "AAX/PluginParamAdapter.h"

#include <cmath>
#include <string>

namespace ZephalExt::AAXPlugin {

CAAXPluginParameter::CAAXPluginParameter(CAAXPluginParamAdapter& adapter, const char* namePrefix)
    : AAXExtParameter<float>(adapter.GetIdentifier(), AAX_CString(), adapter.GetInfo().GetDefault(),
                             AAX_CLinearTaperDelegate<float>(adapter.GetInfo().GetMin(), adapter.GetInfo().GetMax()),
                             CAAXPluginDisplayDelegate(adapter.GetInfo().GetValueToText()), true),
      m_Adapter(&adapter)
{
    const auto& info = adapter.GetInfo();
    // The adapter must point here before any value is set, so that updates reach it.
    adapter.SetHostParameter(this);
    SetValueWithFloat(info.GetDefault());
    SetNumberOfSteps(StepCountFor(info.GetType(), info.GetMin(), info.GetMax()));
    SetType(TypeCodeFor(info.GetType()));
    const std::string name = std::string(namePrefix ? namePrefix : "") + (info.GetName() ? info.GetName() : "");
    SetName(AAX_CString(name.c_str()));
}

CAAXPluginParameter::~CAAXPluginParameter()
{
    // The link is cleared only if the adapter still points here, so a newer host parameter on the
    // same adapter stays attached.
    if (m_Adapter->GetHostParameter() == this)
        m_Adapter->SetHostParameter(nullptr);
}

void CAAXPluginParameter::UpdateNormalizedValue(double normalized)
{
    AAXExtParameter<float>::UpdateNormalizedValue(normalized);
    m_Adapter->OnHostValue(normalized);
}

double CAAXPluginParameter::StepNormalized(double normalized) const
{
    const double bounded = normalized > 1.0 ? 1.0 : (normalized >= 0.0 ? normalized : 0.0);
    const uint32_t steps = GetNumberOfSteps();
    // Fewer than two steps, or the all-ones count that StepCountFor gives continuous parameters,
    // skip rounding.
    if (steps < 2 || steps == 0xFFFFFFFFu)
        return bounded;
    const double last = double(steps - 1);
    // With 11 steps, 0.34 gives floor(3.4 + 0.5) / 10 = 0.3.
    return std::floor(bounded * last + 0.5) / last;
}

float CAAXPluginParameter::ConstrainValue(float value) const
{
    const auto& taper = GetTaper();
    const float bounded = taper.ConstrainRealValue(value);
    const uint32_t steps = GetNumberOfSteps();
    if (steps < 2 || steps == 0xFFFFFFFFu)
        return bounded;
    // Rounding happens in normalized space: on a 0 to 10 range with 11 steps, 3.6 becomes 0.36,
    // then 0.4, then 4.
    return taper.NormalizedToReal(StepNormalized(taper.RealToNormalized(bounded)));
}

uint32_t CAAXPluginParameter::StepCountFor(int descriptionType, float min, float max)
{
    switch (descriptionType) {
    case 0:
    case 3:
        return 2;
    case 1: {
        const double span = std::fabs(double(max) - double(min));
        // A range of 0 to 10 gives 11 steps. A range of -2.5 to 2.5 spans 5 and gives 6; a
        // fractional span is truncated.
        return span < 4294967294.0 ? static_cast<uint32_t>(span) + 1 : 0xFFFFFFFFu;  // NaN or huge: continuous
    }
    default:
        return 0xFFFFFFFFu;
    }
}

}  // namespace ZephalExt::AAXPlugin
