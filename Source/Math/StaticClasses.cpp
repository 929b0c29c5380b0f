/*
 * Registers the core runtime classes and the math layer's classes with the object factory, so that
 * stored objects can be created from their class identifiers. RegisterStaticClasses runs the three
 * registration steps inside the initializer of a function-local static, which C++ runs exactly
 * once even under concurrent calls.
 */
#include "Math/StaticClasses.h"

#include "Core/CoreClasses.h"
#include "Core/ObjectsFactory.h"
#include "Math/CircularLUTFunction.h"
#include "Math/DeprecatedCircularLUTFunction.h"
#include "Math/FunctionClassesRegistration.h"
#include "Math/LUTFunction.h"
#include "Math/SweptCurvesFunction.h"
#include "Math/SweptValues.h"

namespace Zephal::Math {

namespace {

// Registers C under (its class identifier, itself) and (its class identifier, interface I); the
// factories are process-lifetime objects.
template <class C, class I>
void RegisterClassAndInterface()
{
    Runtime::RegisterClassFactory<C, C>();
    Runtime::RegisterClassFactory<C, I>();
}

}  // namespace

void RegisterSampledFunctionClasses()
{
    RegisterClassAndInterface<NearestLUTFunction, IFunction>();
    RegisterClassAndInterface<LinearLUTFunction, IFunction>();
    RegisterClassAndInterface<SplineLUTFunction, IFunction>();
    RegisterClassAndInterface<CircularLUTFunction, IFunction>();
    RegisterClassAndInterface<DeprecatedCircularLUTFunction, IFunction>();
    RegisterClassAndInterface<CSweptCurvesFunction, IBinaryFunction>();
    RegisterClassAndInterface<CSweptValues, IFunction>();
}

void RegisterStaticClasses()
{
    // Later callers find the static already initialized and skip the work; a concurrent first
    // caller waits until the lambda returns.
    static const bool registered = [] {
        Runtime::RegisterCoreClasses();
        RegisterFunctionClasses();
        RegisterSampledFunctionClasses();
        return true;
    }();
    (void)registered;
}

}  // namespace Zephal::Math
