/*
 * Hands out one shared TFunction object per one-argument library function. Each getter keeps its
 * object in a function-local static that is built on the first call and returned by address on
 * every later call. Callers get an IFunction pointer to an object they do not own.
 */
#include "Math/Function.h"

namespace Zephal::Math {

IFunction* GetIdentityFunction()
{
    // A function-local static is initialised once, on first entry, and C++ makes that
    // initialisation thread-safe, so concurrent first calls still build a single object; it lives
    // until static destruction at program exit.
    static TFunction<&FunctionsLibrary::Identity> instance;
    // TFunction has no data members, so many callers and threads can share this one pointer and
    // every Evaluate still depends only on its argument.
    return &instance;
}

IFunction* GetNegateFunction()
{
    static TFunction<&FunctionsLibrary::Negate> instance;
    return &instance;
}

IFunction* GetSquareFunction()
{
    static TFunction<&FunctionsLibrary::Square> instance;
    return &instance;
}

IFunction* GetSquareRootFunction()
{
    static TFunction<&FunctionsLibrary::SquareRoot> instance;
    return &instance;
}

IFunction* GetExpFunction()
{
    static TFunction<&FunctionsLibrary::Exp> instance;
    return &instance;
}

IFunction* GetLogFunction()
{
    static TFunction<&FunctionsLibrary::Log> instance;
    return &instance;
}

IFunction* GetNormExpFunction()
{
    static TFunction<&FunctionsLibrary::NormExp> instance;
    return &instance;
}

IFunction* GetNormLogFunction()
{
    static TFunction<&FunctionsLibrary::NormLog> instance;
    return &instance;
}

IFunction* GetNormExp1Function()
{
    static TFunction<&FunctionsLibrary::NormExp1> instance;
    return &instance;
}

IFunction* GetNormLog1Function()
{
    static TFunction<&FunctionsLibrary::NormLog1> instance;
    return &instance;
}

IFunction* GetNormExp2Function()
{
    static TFunction<&FunctionsLibrary::NormExp2> instance;
    return &instance;
}

IFunction* GetNormLog2Function()
{
    static TFunction<&FunctionsLibrary::NormLog2> instance;
    return &instance;
}

IFunction* GetNormExp3Function()
{
    static TFunction<&FunctionsLibrary::NormExp3> instance;
    return &instance;
}

IFunction* GetNormLog3Function()
{
    static TFunction<&FunctionsLibrary::NormLog3> instance;
    return &instance;
}

IFunction* GetNotFunction()
{
    static TFunction<&FunctionsLibrary::Not> instance;
    return &instance;
}

IFunction* GetCosFunction()
{
    static TFunction<&FunctionsLibrary::Cos> instance;
    return &instance;
}

IFunction* GetSinFunction()
{
    static TFunction<&FunctionsLibrary::Sin> instance;
    return &instance;
}

IFunction* GetTanFunction()
{
    static TFunction<&FunctionsLibrary::Tan> instance;
    return &instance;
}

IFunction* GetCoshFunction()
{
    static TFunction<&FunctionsLibrary::Cosh> instance;
    return &instance;
}

IFunction* GetSinhFunction()
{
    static TFunction<&FunctionsLibrary::Sinh> instance;
    return &instance;
}

IFunction* GetTanhFunction()
{
    static TFunction<&FunctionsLibrary::Tanh> instance;
    return &instance;
}

IFunction* GetFloorFunction()
{
    static TFunction<&FunctionsLibrary::Floor> instance;
    return &instance;
}

IFunction* GetCeilFunction()
{
    static TFunction<&FunctionsLibrary::Ceil> instance;
    return &instance;
}

IFunction* GetRoundFunction()
{
    static TFunction<&FunctionsLibrary::Round> instance;
    return &instance;
}

// Every getter follows the same pattern. A new library function needs a getter here, its
// declaration in Function.h and its own kUnaryClassId specialisation, or TFunction's static_assert
// rejects the instantiation.
IFunction* GetAbsFunction()
{
    static TFunction<&FunctionsLibrary::Abs> instance;
    return &instance;
}

}  // namespace Zephal::Math
