#pragma once

#include "Core/DynamicCollection.h"
#include "DataModel/ParamInfo.h"

#include <string>

namespace Zephal::Testing {

using CParamInfoList =
    CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

// count real parameters "<prefix>0", "<prefix>1", ...; parameter i ranges from -i to 10 + i with the
// default 1 + i.
inline void FillParamInfos(CParamInfoList& list, int count, const std::string& prefix = "P")
{
    list.GetVector().Resize(count, true);
    for (int i = 0; i < count; ++i) {
        const std::string name = prefix + std::to_string(i);
        list.GetVector()[i].CopyFrom(DataModel::Objects::CParamInfo(
            DataModel::Objects::kParamReal, float(-i), float(10 + i), float(1 + i), name.c_str(), "", "", nullptr, 0));
    }
}

}  // namespace Zephal::Testing
