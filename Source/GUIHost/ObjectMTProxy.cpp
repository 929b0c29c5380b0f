/*
 * Explicitly instantiates the read-only and writable cross-thread proxies for curves and surfaces
 * here, so the header's extern template declarations keep other translation units from
 * instantiating them again.
 */
#include "GUIHost/ObjectMTProxy.h"

namespace Zephal::DataModel {

template class TConstObjectMTProxy<Objects::IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
template class TObjectMTProxy<Objects::ICaptureCurve, Objects::IConstCaptureCurve, Objects::IConstCurveInfo,
                              Math::IFunction>;
template class TConstObjectMTProxy<Objects::IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
template class TObjectMTProxy<Objects::ICaptureSurface, Objects::IConstCaptureSurface, Objects::IConstSurfaceInfo,
                              Math::IBinaryFunction>;

}  // namespace Zephal::DataModel
