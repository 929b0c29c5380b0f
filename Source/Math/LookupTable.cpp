#include "Math/LookupTable.h"

#include "Math/Interpolators.h"

namespace Zephal::Core {

// The three tables of the system, compiled once here.
template class TLookupTable<float, TNearestInterpolator<float, float>>;
template class TLookupTable<float, TLinearInterpolator<float, float>>;
template class TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;

}  // namespace Zephal::Core
