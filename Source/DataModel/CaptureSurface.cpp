/*
 * Builds a read-only surface, giving the function base the average function as its fallback.
 */
#include "DataModel/CaptureSurface.h"

#include "Math/BinaryFunction.h"

namespace Zephal::DataModel::Objects {

CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, bool owned)
    : TConstCaptureFunction(function, owned, *Math::GetAverageFunction())
{
}

}  // namespace Zephal::DataModel::Objects
