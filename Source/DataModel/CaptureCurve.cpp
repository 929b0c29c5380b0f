/*
 * Builds the read-only captured curve, with the identity function standing in for a null function.
 */
#include "DataModel/CaptureCurve.h"

#include "Math/Function.h"

namespace Zephal::DataModel::Objects {

CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, bool owned)
    : TConstCaptureFunction(function, owned, *Math::GetIdentityFunction())
{
}

}  // namespace Zephal::DataModel::Objects
