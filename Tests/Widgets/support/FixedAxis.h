#pragma once

// An axis configuration that shows a given number of positions with its origin at a given display
// position, whatever its description says, for the tests of grids and rulers.
#include "DataModel/ParamInfo.h"
#include "DataModel/ParamViewerConfig.h"

namespace Zephal::WidgetsTest {

class CFixedAxis : public DataModel::Controls::CParamViewerConfig
{
public:
    CFixedAxis(const DataModel::Objects::IConstParamInfo& info, float origin, float positions)
        : CParamViewerConfig(info), m_Origin(origin), m_Positions(positions)
    {
    }

    float GetVisibleSteps() const override { return m_Positions; }
    float GetDefaultPosition(bool) const override { return m_Origin; }

private:
    float m_Origin;
    float m_Positions;
};

// A real axis over [min, max] shown that way; the description comes first, as the configuration
// reads it.
struct CAxis
{
    CAxis(float origin, float positions, float min = 0.0f, float max = 1.0f)
        : info(DataModel::Objects::kParamReal, min, max, min, "axis", "", nullptr, nullptr, 0),
          config(info, origin, positions)
    {
    }
    DataModel::Objects::CParamInfo info;
    CFixedAxis config;
};

}  // namespace Zephal::WidgetsTest
