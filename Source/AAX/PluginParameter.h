#pragma once

#include "AAX/Ext/ExtParameter.h"

namespace ZephalExt::AAXPlugin {

class CAAXPluginParamAdapter;

// The host parameter of one framework parameter: range, default, steps, type and name come from the
// parameter's description; every value the host applies is handed on to the adapter.
class CAAXPluginParameter : public AAXExtParameter<float>
{
public:
    CAAXPluginParameter(CAAXPluginParamAdapter& adapter, const char* namePrefix);
    ~CAAXPluginParameter() override;

    void UpdateNormalizedValue(double normalized) override;

    // The value as the host holds it: within the range (a NaN gives the minimum) and, for stepped
    // parameters, on the nearest step. Any thread; allocates nothing.
    float ConstrainValue(float value) const;
    // The nearest step of a normalized value within [0, 1] (a NaN gives 0).
    double StepNormalized(double normalized) const;

    // The step count and type code the host sees for a description type (0 boolean, 1 integer,
    // 2 real, 3 other) and range.
    static uint32_t StepCountFor(int descriptionType, float min, float max);
    static int32_t TypeCodeFor(int descriptionType) { return descriptionType == 2 ? 1 : 0; }

private:
    CAAXPluginParamAdapter* m_Adapter;
};

}  // namespace ZephalExt::AAXPlugin
