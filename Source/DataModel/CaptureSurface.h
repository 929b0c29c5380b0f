#pragma once

#include "DataModel/CaptureFunction.h"
#include "DataModel/SurfaceInfo.h"
#include "Math/FunctionModel.h"

namespace Zephal::DataModel::Objects {

using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;

// A read-only captured surface; a null function is replaced by an owned clone of the average.
class CConstCaptureSurface : public TConstCaptureFunction<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo>
{
public:
    CConstCaptureSurface(const Math::IBinaryFunction* function, bool owned);

    CSurfaceInfo& GetSurfaceInfo() { return m_Info; }
};

// A captured surface that starts as the average and stores a copy of every function it is given.
class CCaptureSurface : public TCaptureFunction<CConstCaptureSurface, Math::IBinaryFunction, IConstSurfaceInfo>
{
public:
    CCaptureSurface() : TCaptureFunction(nullptr, true) {}
};

}  // namespace Zephal::DataModel::Objects
