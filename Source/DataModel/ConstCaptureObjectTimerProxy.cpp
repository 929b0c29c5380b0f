/*
 * Explicit instantiations of the timer proxy for curves, surfaces and texts, matching the extern
 * declarations.
 */
#include "DataModel/ConstCaptureObjectTimerProxy.h"

namespace Zephal::DataModel {

template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;

}  // namespace Zephal::DataModel
