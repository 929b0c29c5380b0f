/*
 * The ownership holder gets 1 when the adapter owns the constant, 0 otherwise.
 */
#include "DataModel/ConstantToCaptureParamAdapter.h"

#include "Math/Constant.h"

namespace Zephal::DataModel::Objects {

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, bool owned)
    : m_Constant(constant, owned ? 1 : 0)
{
    // A null is replaced by an owned constant 0, so Get has a constant to evaluate.
    if (constant == nullptr)
        m_Constant.Replace(new Math::CConstant(0.0f), 1);
}

}  // namespace Zephal::DataModel::Objects
