/*
 * Builds float host parameters and adds the test effect's definitions to the host parameter list,
 * one parameter per definition, in definition order.
 */
#include "support/TestEffect.h"

#include "DataModel/ParamValueToText.h"

namespace ZephalExt::AAXPlugin::Testing {

AAXExtParameter<float>* MakeParameter(const char* id, const char* name, float min, float max, float value)
{
    // Values are printed with two decimals.
    Zephal::DataModel::Objects::CParamValueToText formatter("%.2f", false, "{value}");
    return new AAXExtParameter<float>(id, AAX_CString(name), value, AAX_CLinearTaperDelegate<float>(min, max),
                                      CAAXPluginDisplayDelegate(&formatter), true);
}

int32_t CTestEffectParameters::DefineParameters()
{
    for (const CDefinition& definition : m_Definitions) {
        // Each definition's id is also its display name; range and default come straight from the
        // definition.
        GetParameterList().AddParameter(MakeParameter(definition.m_Id.c_str(), definition.m_Id.c_str(),
                                                      definition.m_Min, definition.m_Max, definition.m_Default));
    }
    return 0;
}

}  // namespace ZephalExt::AAXPlugin::Testing
