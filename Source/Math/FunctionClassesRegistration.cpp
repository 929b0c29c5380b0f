/*
 * Registers the math module's function, binary function and constant classes listed in RegisterAll
 * with the runtime class factory, each twice through RegisterClass. RegisterFunctionClasses runs
 * the whole list once per process however often it is called, guarded by a function-local static.
 * Each class is registered under the interface given with it. Binary functions go under
 * IBinaryFunction, constants under IConstant, and one-argument functions, compositions and
 * operations under IFunction. A class that the factory should create must be added to RegisterAll.
 */
#include "Math/FunctionClassesRegistration.h"

#include "Core/ObjectsFactory.h"
#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsOperation.h"

namespace Zephal::Math {

namespace {

// Two factories per class: one creating the class as itself, one creating it as its interface I.
template <class C, class I>
void RegisterClass()
{
    Runtime::RegisterClassFactory<C, C>();
    Runtime::RegisterClassFactory<C, I>();
}

// Not guarded itself. RegisterFunctionClasses is its only caller here and runs it once; calling it
// directly again would register every factory again.
void RegisterAll()
{
    RegisterClass<CBinaryFunctionComposition, IBinaryFunction>();
    // Each TBinaryFunction instantiation over a different library function is a distinct class, so
    // each one needs its own line. X and Y are registered like the others.
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Average>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Max>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Min>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Sum>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Difference>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Product>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Power>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Division>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Module>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Distance>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Equality>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::NotEqual>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::LowerThan>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::LowerThanEqual>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::GreaterThan>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::And>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Or>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::X>, IBinaryFunction>();
    RegisterClass<TBinaryFunction<&FunctionsLibrary::Y>, IBinaryFunction>();
    RegisterClass<CBinaryFunctionProxy, IBinaryFunction>();
    RegisterClass<CBinaryFunctionsCombination, IBinaryFunction>();
    RegisterClass<CConstant, IConstant>();
    // CConstantBinaryFunction and CConstantFunction are registered under IBinaryFunction and
    // IFunction, not under IConstant like the other constant classes.
    RegisterClass<CConstantBinaryFunction, IBinaryFunction>();
    RegisterClass<CConstantComposition, IConstant>();
    RegisterClass<CConstantFunction, IFunction>();
    RegisterClass<CConstantsCombination, IConstant>();
    RegisterClass<TFunction<&FunctionsLibrary::Identity>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Negate>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Square>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::SquareRoot>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Exp>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Log>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::NormExp>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::NormLog>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::NormExp1>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::NormLog1>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::NormExp2>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::NormLog2>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::NormExp3>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::NormLog3>, IFunction>();
    // TodB and FromdB are registered although Function.cpp has no shared getter for them, so the
    // factory can create them even without a shared object.
    RegisterClass<TFunction<&FunctionsLibrary::TodB>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::FromdB>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Not>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Cos>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Sin>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Tan>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Cosh>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Sinh>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Tanh>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Floor>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Ceil>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Round>, IFunction>();
    RegisterClass<TFunction<&FunctionsLibrary::Abs>, IFunction>();
    RegisterClass<CFunctionProxy, IFunction>();
    RegisterClass<CFunctionsCombination, IFunction>();
    RegisterClass<CFunctionsComposition, IFunction>();
    // TFunctionsOperation takes the same binary library functions that TBinaryFunction uses above.
    // Each instantiation is still a separate class that needs its own registration.
    RegisterClass<TFunctionsOperation<&FunctionsLibrary::Difference>, IFunction>();
    RegisterClass<TFunctionsOperation<&FunctionsLibrary::Product>, IFunction>();
    RegisterClass<TFunctionsOperation<&FunctionsLibrary::Division>, IFunction>();
    RegisterClass<TFunctionsOperation<&FunctionsLibrary::Sum>, IFunction>();
}

}  // namespace

// May be called any number of times and from any thread; only the first call registers anything.
void RegisterFunctionClasses()
{
    // The comma expression runs RegisterAll inside the static's initialiser. C++ then runs it once
    // even with concurrent first calls, and other callers wait until it finishes. If RegisterAll
    // throws, the static stays uninitialised and the next call tries again.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

}  // namespace Zephal::Math
