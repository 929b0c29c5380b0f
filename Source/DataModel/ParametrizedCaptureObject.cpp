/*
 * Explicitly instantiates the formula-backed parameter, curve and surface once, matching the
 * header's extern template declarations, so that files including the header use these instances
 * instead of instantiating the templates themselves.
 */
#include "DataModel/ParametrizedCaptureObject.h"

namespace Zephal::DataModel::Objects {

// The argument lists must match the header's declarations exactly, or these instances would not
// satisfy its extern declarations.
template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                          TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
template class TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                          TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
template class TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface,
                                          TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

}  // namespace Zephal::DataModel::Objects
