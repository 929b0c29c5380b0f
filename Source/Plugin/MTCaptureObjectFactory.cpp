/*
 * Instantiates the capture holders for curves, texts and surfaces once here, matching the header's
 * extern template declarations.
 */
#include "Plugin/MTCaptureObjectFactory.h"

namespace Zephal::Audio::Plugin {

template class TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
template class TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>;
template class TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;

}  // namespace Zephal::Audio::Plugin
