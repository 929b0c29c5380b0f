/*
 * Helpers shared by model tests: one gives a parameter a name, a range and a default and sets it
 * to that default, the other flattens a message log into "<type>:<text>" strings.
 */
#include "SkinModel/support/ModelTestSupport.h"

namespace Zephal::SkinEngine::Testing {

void SetUpParam(DataModel::Objects::CCaptureParam& param, float min, float max, float defaultValue, const char* name)
{
    param.GetParamInfo().SetName(name);
    param.GetParamInfo().SetMin(min);
    param.GetParamInfo().SetMax(max);
    param.GetParamInfo().SetDefault(defaultValue);
    // The range is already in place when the value is set, so Set sees the new min and max.
    param.Set(defaultValue);
}

std::vector<std::string> Messages(const CoreUtilities::CMemMessageLog& log)
{
    std::vector<std::string> messages;
    for (int i = 0; i < log.GetAllMessagesCount(); ++i)
        messages.push_back(std::to_string(log.GetEntry(i).type) + ":" + log.GetEntry(i).text.GetString());
    return messages;
}

}  // namespace Zephal::SkinEngine::Testing
